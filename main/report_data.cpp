#include "main/report_data.h"

#include <optional>

#include "main/output_folder.h"

namespace tw {

namespace {

IoResult loadItems(FileSystem& fs, ClassReport& out) {
  if (IoResult failed = loadGradeIndex(fs, out.index)) return failed;
  IoError error;
  std::optional<GradeItemFile> file = GradeItemFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!file) return error;
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s) {
      // The index says where each subcategory's items begin; one that points
      // outside the item file is the index's fault, and is told as such.
      int first = out.index.firstItemRecord(c, s);
      if (first < 1 || first > kGradeItemRecords - kItemsInUse + 1)
        return IoError{kGradeIndexFile, "read", 0,
                       "the file is damaged (the items of category " + std::to_string(c) + ", subcategory " +
                           std::to_string(s) + " would begin at record " + std::to_string(first) + ")"};
      if (IoResult failed =
              file->readSubcategory(first, out.items[static_cast<size_t>(c - 1)][static_cast<size_t>(s - 1)]))
        return failed;
    }
  return file->close();
}

int twoDigits(std::string_view text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

int schoolYearFromTwoDigits(int yy, int todaysYear) {
  int year = todaysYear - todaysYear % 100 + yy;
  if (year > todaysYear + 50) year -= 100;
  if (year <= todaysYear - 50) year += 100;
  return year;
}

IoResult loadClassReport(FileSystem& fs, int todaysYear, ClassReport& out) {
  // A report on half a file would look complete on paper.
  if (IoResult failed = checkWholeDataFiles(fs, "read", "print the reports")) return failed;
  IoError error;
  std::optional<RosterFile> roster = RosterFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!roster) return error;
  RosterTable table;
  if (IoResult failed = loadRosterTable(*roster, table)) return failed;
  table.sortByName();
  out.students.assign(static_cast<size_t>(table.count()), StudentReport{});
  for (int k = 1; k <= table.count(); ++k) {
    StudentReport& student = out.students[static_cast<size_t>(k - 1)];
    student.slot = table.entry(k).slot;
    if (IoResult failed = roster->read(student.slot, student.record)) return failed;
  }
  if (IoResult failed = roster->close()) return failed;

  std::optional<AttendanceFile> attendance = AttendanceFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!attendance) return error;
  for (StudentReport& student : out.students) {
    if (IoResult failed = loadStudentYear(*attendance, student.slot, student.year)) return failed;
    student.totals = countAttendance(student.year);
  }
  // The year of 1 September, the first day record; a date that is no date
  // leaves the school year of today.
  AttendanceDayRecord first;
  if (IoResult failed = attendance->read(1, first)) return failed;
  if (IoResult failed = attendance->close()) return failed;
  int yy = twoDigits(first.date().substr(6, 2));
  out.firstYear = yy >= 0 ? schoolYearFromTwoDigits(yy, todaysYear) : todaysYear;

  if (IoResult failed = loadItems(fs, out)) return failed;
  for (StudentReport& student : out.students)
    for (size_t c = 0; c < kCategories; ++c)
      student.averages[c] = categoryAveragesOf(out.items[c], student.slot, student.slot);
  // As the summary by category adds them up: slots 1 to the highest that holds a student.
  for (int c = 1; c <= kCategories; ++c) {
    size_t ci = static_cast<size_t>(c - 1);
    out.classAverages[ci] = isCategoryInUse(out.index.categoryName(c))
                                ? categoryRunningTotalOf(out.items[ci], 1, table.highestSlot)
                                : WeightedAverage{};
  }
  return std::nullopt;
}

}  // namespace tw
