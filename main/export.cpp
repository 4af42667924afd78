#include "main/export.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "common/attendance.h"
#include "common/csv.h"
#include "common/data_folder.h"
#include "common/grades.h"
#include "common/picture.h"
#include "common/program.h"
#include "common/roster.h"
#include "common/text.h"

namespace tw {

namespace {

// The roster holds names, addresses and telephone numbers: the export is
// for the user's eyes only.
constexpr mode_t kExportFolderMode = 0700;
constexpr mode_t kExportFileMode = 0600;

std::string trimmed(std::string_view text) {
  std::string out = withoutTrailingBlanks(text);
  size_t start = out.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : out.substr(start);
}

// Every data file must be there and exactly as long as its records make it:
// an export of half a file would look whole in a spreadsheet.
IoResult checkDataFiles(FileSystem& fs) {
  // The files of a reset cut short are half old, half new until kelo's next
  // start puts them right; an export must not mix them.
  if (fileExists(fs, kResetMarker))
    return IoError{"this folder", "export", 0,
                   std::string("a database reset was interrupted (") + kResetMarker +
                       " is here); start kelo to finish it, then export"};
  for (const DataFile& file : dataFiles()) {
    std::optional<long long> size = fileSize(fs, file.name);
    if (!size && errno == ENOENT)
      return IoError{file.name, "read", ENOENT, "there is no such file here (kelo creates the data files)"};
    if (!size) return IoError{file.name, "read", errno, {}};
    if (*size != file.size())
      return IoError{file.name, "read", 0,
                     "the file is damaged (" + std::to_string(*size) + " bytes where a whole one has " +
                         std::to_string(file.size()) + ")"};
  }
  return std::nullopt;
}

// "Last, First I" as typed: the last name before the first comma, the rest
// the first name; all of it the last name when there is no comma.
struct SplitName {
  std::string last, first;
};
SplitName splitName(std::string_view name) {
  size_t comma = name.find(',');
  if (comma == std::string_view::npos) return {trimmed(name), {}};
  return {trimmed(name.substr(0, comma)), trimmed(name.substr(comma + 1))};
}

std::string rosterCsv(const RosterFile& file, const RosterTable& table, IoResult& failed) {
  CsvWriter csv;
  csv.row({"Slot", "Name", "Last name", "First name", "Date of birth", "Sex", "Street address", "City/State",
           "Zip code", "Telephone", "Contact name"});
  for (int k = 1; k <= table.count(); ++k) {
    RosterRecord record;
    if ((failed = file.read(table.entry(k).slot, record))) return {};
    SplitName name = splitName(record.studentName);
    csv.row({std::to_string(table.entry(k).slot), withoutTrailingBlanks(record.studentName), name.last, name.first,
             withoutTrailingBlanks(record.birthDate), withoutTrailingBlanks(record.sex),
             withoutTrailingBlanks(record.streetAddress), withoutTrailingBlanks(record.cityState),
             withoutTrailingBlanks(record.zipCode), withoutTrailingBlanks(record.telephone),
             withoutTrailingBlanks(record.contactName)});
  }
  return csv.text();
}

// The categories the summary gives a percentage of, in the order of its lines.
constexpr std::array<AttendanceTotals::Category, 5> kPercentages = {
    AttendanceTotals::Present, AttendanceTotals::Tardy, AttendanceTotals::Absent, AttendanceTotals::HalfDays,
    AttendanceTotals::Suspensions};

std::string attendanceCsv(const AttendanceFile& file, const RosterTable& table, IoResult& failed) {
  using T = AttendanceTotals;
  std::vector<AttendanceDayRecord> days;
  if ((failed = file.readAll(days))) return {};
  std::vector<std::string> header{"Name"};
  for (const AttendanceDayRecord& day : days) header.emplace_back(day.date());
  for (const char* figure :
       {"School days", "Student days", "Present", "Tardy", "Absent", "Half days", "Suspensions", "Conference days",
        "Holidays", "Present %", "Tardy %", "Absent %", "Half days %", "Suspensions %"})
    header.emplace_back(figure);
  CsvWriter csv;
  csv.row(header);

  for (int k = 1; k <= table.count(); ++k) {
    StudentYear year;
    if ((failed = loadStudentYear(file, table.entry(k).slot, year))) return {};
    std::vector<std::string> row{withoutTrailingBlanks(table.entry(k).name)};
    for (const StudentYear::Day& day : year.days) row.push_back(day.code);
    T totals = countAttendance(year);
    row.push_back(std::to_string(totals.total[T::SchoolDays]));
    row.push_back(std::to_string(totals.studentDays()));
    for (T::Category count : {T::Present, T::Tardy, T::Absent, T::HalfDays, T::Suspensions, T::Conference, T::Holidays})
      row.push_back(std::to_string(totals.total[count]));
    // As on the summary: no percentage without student days.
    for (T::Category category : kPercentages)
      row.push_back(totals.studentDays() > 0 ? plainDecimal(totals.percentage(category), 1) : std::string());
    csv.row(row);
  }
  return csv.text();
}

// A grade as typed. Five blanks (a cleared grade) count as a grade of 0
// everywhere, so they are written as 0 rather than as no grade.
std::string gradeText(std::string_view slot) {
  if (!holdsGrade(slot)) return {};
  std::string grade = withoutTrailingBlanks(slot);
  return grade.empty() ? "0" : grade;
}

std::string heading(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += " | ";
    text += part;
  }
  return text;
}

struct GradeBook {
  GradeIndexTable index;
  // items[c - 1][s - 1]: items 1 to 144 of subcategory s of category c.
  std::array<std::array<std::vector<GradeItemRecord>, kSubcategories>, kCategories> items;
};

std::string gradesCsv(const GradeBook& book, const RosterTable& table, int& datedItems) {
  auto categoryName = [&](int c) { return withoutTrailingBlanks(book.index.categoryName(c)); };
  auto subcategoryName = [&](int c, int s) { return withoutTrailingBlanks(book.index.subcategoryName(c, s)); };
  auto itemsOf = [&](int c, int s) -> const std::vector<GradeItemRecord>& {
    return book.items[static_cast<size_t>(c - 1)][static_cast<size_t>(s - 1)];
  };

  // The averages of every student, as the summary report by student has them.
  using Averages = std::array<CategoryAverages, kCategories>;
  std::vector<Averages> averages(static_cast<size_t>(table.count()));
  std::array<bool, kCategories> categoryHasGrades{};
  std::array<std::array<bool, kSubcategories>, kCategories> subcategoryHasGrades{};
  for (int k = 1; k <= table.count(); ++k) {
    int slot = table.entry(k).slot;
    Averages& of = averages[static_cast<size_t>(k - 1)];
    for (size_t ci = 0; ci < of.size(); ++ci) {
      of[ci] = categoryAveragesOf(book.items[ci], slot, slot);
      for (size_t si = 0; si < kSubcategories; ++si)
        if (of[ci].subcategories[si].hasGrades()) subcategoryHasGrades[ci][si] = true;
      if (of[ci].category.hasGrades()) categoryHasGrades[ci] = true;
    }
  }

  // Columns: the dated items in file order, then per category that has grades
  // its average and the averages of its subcategories that have grades.
  std::vector<std::string> header{"Name"};
  std::vector<const GradeItemRecord*> itemColumns;
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s)
      for (const GradeItemRecord& item : itemsOf(c, s)) {
        if (item.isUndated()) continue;
        itemColumns.push_back(&item);
        header.push_back(heading({categoryName(c), subcategoryName(c, s), trimmed(item.itemDate), trimmed(item.comment),
                                  "weight " + trimmed(item.weight)}));
      }
  datedItems = static_cast<int>(itemColumns.size());
  struct AverageColumn {
    int category, subcategory;  // subcategory 0: the category's own average
  };
  std::vector<AverageColumn> averageColumns;
  for (int c = 1; c <= kCategories; ++c) {
    size_t ci = static_cast<size_t>(c - 1);
    if (!categoryHasGrades[ci]) continue;
    averageColumns.push_back({c, 0});
    header.push_back(heading({categoryName(c), "average"}));
    for (int s = 1; s <= kSubcategories; ++s) {
      if (!subcategoryHasGrades[ci][static_cast<size_t>(s - 1)]) continue;
      averageColumns.push_back({c, s});
      header.push_back(heading({categoryName(c), subcategoryName(c, s), "average"}));
    }
  }

  CsvWriter csv;
  csv.row(header);
  for (int k = 1; k <= table.count(); ++k) {
    int slot = table.entry(k).slot;
    const Averages& of = averages[static_cast<size_t>(k - 1)];
    std::vector<std::string> row{withoutTrailingBlanks(table.entry(k).name)};
    for (const GradeItemRecord* item : itemColumns) row.push_back(gradeText(item->grade(slot)));
    for (const AverageColumn& column : averageColumns) {
      size_t ci = static_cast<size_t>(column.category - 1);
      const WeightedAverage& average =
          column.subcategory == 0 ? of[ci].category : of[ci].subcategory(column.subcategory);
      // Empty where the report shows "N/A".
      row.push_back(average.hasGrades() ? plainDecimal(average.average(), 2) : std::string());
    }
    csv.row(row);
  }
  return csv.text();
}

IoResult loadGradeBook(FileSystem& fs, GradeBook& book) {
  if (IoResult failed = loadGradeIndex(fs, book.index)) return failed;
  IoError error;
  std::optional<GradeItemFile> file = GradeItemFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!file) return error;
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s)
      if (IoResult failed = file->readSubcategory(book.index.firstItemRecord(c, s),
                                                  book.items[static_cast<size_t>(c - 1)][static_cast<size_t>(s - 1)]))
        return failed;
  return file->close();
}

// Makes the folder and any missing folders above it, private to the user,
// each new name synced into its parent. A folder that is there already is
// left as it is.
IoResult makeFolder(FileSystem& fs, const std::string& folder) {
  if (folder.empty()) return std::nullopt;  // the current folder
  std::string parent = folder[0] == '/' ? "/" : ".";
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string path = folder.substr(0, end);
    struct stat info;
    if (fs.stat(path, &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return IoError{path, "create folder", ENOTDIR, {}};
    } else if (fs.mkdir(path, kExportFolderMode) == 0) {
      if (IoResult failed = syncFolder(fs, parent)) return failed;
    } else if (errno != EEXIST) {
      return IoError{path, "create folder", errno, {}};
    }
    if (end == std::string::npos) return std::nullopt;
    parent = path;
  }
}

std::string inFolder(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

IoResult buildClassExport(FileSystem& fs, ClassExport& out) {
  if (IoResult failed = checkDataFiles(fs)) return failed;
  IoError error;
  std::optional<RosterFile> roster = RosterFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!roster) return error;
  RosterTable table;
  if (IoResult failed = loadRosterTable(*roster, table)) return failed;
  table.sortByName();
  out.students = table.count();
  IoResult failed;
  out.roster = rosterCsv(*roster, table, failed);
  if (failed) return failed;
  if ((failed = roster->close())) return failed;

  std::optional<AttendanceFile> attendance = AttendanceFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!attendance) return error;
  out.attendance = attendanceCsv(*attendance, table, failed);
  if (failed) return failed;
  if ((failed = attendance->close())) return failed;

  GradeBook book;
  if ((failed = loadGradeBook(fs, book))) return failed;
  out.grades = gradesCsv(book, table, out.gradeItems);
  return std::nullopt;
}

IoResult writeClassExport(FileSystem& fs, const std::string& folder, const ClassExport& files,
                          std::vector<std::string>* written) {
  if (IoResult failed = makeFolder(fs, folder)) return failed;
  for (auto [name, text] : {std::pair{kRosterExport, &files.roster}, std::pair{kAttendanceExport, &files.attendance},
                            std::pair{kGradesExport, &files.grades}}) {
    std::string path = inFolder(folder, name);
    if (IoResult failed = writeFreshFile(fs, path, *text, kExportFileMode)) return failed;
    if (written) written->push_back(path);
  }
  return std::nullopt;
}

int exportClassRecords(FileSystem& fs, const std::string& folder, std::string& said) {
  ClassExport files;
  if (IoResult failed = buildClassExport(fs, files)) {
    said = failed->message() + ". Nothing was exported.";
    return 1;
  }
  std::vector<std::string> written;
  if (IoResult failed = writeClassExport(fs, folder, files, &written)) {
    // The files written before the failure are complete, the others as they were.
    said = failed->message() + ".";
    if (written.empty())
      said += " Nothing was exported.";
    else if (written.size() == 1)
      said += " Only " + written[0] + " was written.";
    else
      said += " Only " + written[0] + " and " + written[1] + " were written.";
    return 1;
  }
  said = "Exported " + std::to_string(files.students) + (files.students == 1 ? " student" : " students") + " and " +
         std::to_string(files.gradeItems) + (files.gradeItems == 1 ? " dated grade item" : " dated grade items") +
         " to " + inFolder(folder, kRosterExport) + ", " + inFolder(folder, kAttendanceExport) + " and " +
         inFolder(folder, kGradesExport) + ".";
  return 0;
}

int exportCommand(int argc, char** argv) {
  if (argc != 3 || argv[2][0] == '\0') {
    std::fprintf(stderr, "kelo: --export takes one folder: kelo --export FOLDER\nTry 'kelo --help'.\n");
    return 2;
  }
  // Not while another program of the set may be changing the files. A folder
  // whose lock cannot be taken is only read here.
  if (std::optional<int> refused = startCommand(CommandChanges::Nothing)) return *refused;
  std::string said;
  int status = exportClassRecords(realFileSystem(), argv[2], said);
  std::fprintf(status == 0 ? stdout : stderr, "%s\n", said.c_str());
  return status;
}

}  // namespace tw
