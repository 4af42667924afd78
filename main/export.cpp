#include "main/export.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "common/program/program.h"
#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "common/text/csv.h"
#include "common/text/numeric.h"
#include "common/text/picture.h"
#include "common/text/text.h"
#include "main/documents.h"
#include "main/output_folder.h"

namespace tw {

ExportCell ExportCell::number(double value, int decimals) {
  ExportCell cell{Kind::Number, static_cast<unsigned char>(decimals), {}};
  // Whole numbers (most grades, every count) without the rounding's printf.
  if (value == std::floor(value) && std::fabs(value) < 1e9) {
    cell.text = std::to_string(static_cast<long long>(value));
    if (cell.text == "-0") cell.text = "0";
    if (decimals > 0) cell.text += "." + std::string(static_cast<size_t>(decimals), '0');
  } else {
    cell.text = plainDecimal(value, decimals);
  }
  return cell;
}

std::string csvText(const ExportTable& table) {
  std::string out;
  for (const ExportRow& row : table.rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ',';
      const ExportCell& cell = row[i];
      switch (cell.kind) {
        case ExportCell::Kind::Empty: break;
        case ExportCell::Kind::Number: out += cell.text; break;
        case ExportCell::Kind::DayCode:
          // "--" (nothing recorded) is no formula to any sheet: kept as stored.
          out += quotedCsvField(cell.text == dayCode::Unset ? cell.text : withoutFormula(cell.text));
          break;
        case ExportCell::Kind::Text:
        case ExportCell::Kind::Date: out += quotedCsvField(withoutFormula(cell.text)); break;
      }
    }
    out += "\r\n";
  }
  return out;
}

namespace {

using Kind = ExportCell::Kind;

// The roster holds names, addresses and telephone numbers: the export is
// for the user's eyes only.
constexpr mode_t kExportFolderMode = 0700;
constexpr mode_t kExportFileMode = 0600;

std::string trimmed(std::string_view text) {
  std::string out = withoutTrailingBlanks(text);
  size_t start = out.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : out.substr(start);
}

ExportCell text(std::string value) { return ExportCell::textOf(Kind::Text, std::move(value)); }

// Builds the cells of the tables and keeps the notes of what had to be
// written otherwise than stored.
class CellMaker {
 public:
  explicit CellMaker(std::vector<std::string>& notes) : notes_(notes) {}

  // A field as the screens show it, trailing blanks dropped. `where` names
  // the field for a note: "roster.csv, slot 3 (Adams, Amy), Telephone".
  template <typename Where>
  std::string printable(std::string_view bytes, const Where& where) {
    TextRepairs repairs;
    std::string shown = withoutTrailingBlanks(printableText(withoutTrailingBlanks(bytes), &repairs));
    if (repairs.any()) {
      std::string note =
          where() + ": \"" + escapedForMessage(withoutTrailingBlanks(bytes)) + "\" exported as \"" + shown + "\" (";
      if (repairs.blanked > 0)
        note += std::to_string(repairs.blanked) +
                (repairs.blanked == 1 ? " control character as a blank" : " control characters as blanks");
      if (repairs.blanked > 0 && repairs.replaced > 0) note += ", ";
      if (repairs.replaced > 0)
        note += std::to_string(repairs.replaced) +
                (repairs.replaced == 1 ? " byte that is not UTF-8 as U+FFFD" : " bytes that are not UTF-8 as U+FFFD");
      notes_.push_back(note + ")");
    }
    return shown;
  }
  template <typename Where>
  ExportCell cell(Kind kind, std::string_view bytes, const Where& where) {
    return ExportCell::textOf(kind, printable(bytes, where));
  }
  void note(std::string line) { notes_.push_back(std::move(line)); }

 private:
  std::vector<std::string>& notes_;
};

IoError damaged(const char* file, int record, const std::string& why) {
  return IoError{file, "read", 0, "record " + std::to_string(record) + " is damaged (" + why + ")"};
}

// "MM/DD/YY" with a month and a day of that month (29 February in any year:
// the attendance calendar has it every year).
bool isCalendarDate(std::string_view date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (date[i] < '0' || date[i] > '9') return false;
  int month = (date[0] - '0') * 10 + (date[1] - '0');
  int day = (date[3] - '0') * 10 + (date[4] - '0');
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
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

// A student's row begins with the roster slot (the key of every other file)
// and the name as the lists show it.
struct Student {
  int slot;
  std::string name;  // printable
};

void rosterTable(const RosterFile& file, const RosterTable& table, CellMaker& make, std::vector<Student>& students,
                 ExportTable& out, IoResult& failed) {
  static const char* kHeadings[] = {"Slot",           "Name",       "Last name", "First name", "Date of birth", "Sex",
                                    "Street address", "City/State", "Zip code",  "Telephone",  "Contact name"};
  ExportRow header;
  for (const char* heading : kHeadings) header.push_back(text(heading));
  out.rows.push_back(std::move(header));
  for (int k = 1; k <= table.count(); ++k) {
    int slot = table.entry(k).slot;
    RosterRecord record;
    if ((failed = file.read(slot, record))) return;
    std::string who = "slot " + std::to_string(slot);
    auto field = [&](const char* heading, const std::string& bytes, Kind kind = Kind::Text) {
      return make.cell(kind, bytes, [&] { return std::string(kRosterExport) + ", " + who + ", " + heading; });
    };
    ExportCell name = field("Name", record.studentName);
    students.push_back({slot, name.text});
    who += " (" + name.text + ")";
    SplitName split = splitName(name.text);
    out.rows.push_back({ExportCell::number(slot, 0), name, text(split.last), text(split.first),
                        field("Date of birth", record.birthDate, Kind::Date), field("Sex", record.sex),
                        field("Street address", record.streetAddress), field("City/State", record.cityState),
                        field("Zip code", record.zipCode), field("Telephone", record.telephone),
                        field("Contact name", record.contactName)});
  }
}

// The categories the summary gives a percentage of, in the order of its lines.
constexpr std::array<AttendanceTotals::Category, 5> kPercentages = {
    AttendanceTotals::Present, AttendanceTotals::Tardy, AttendanceTotals::Absent, AttendanceTotals::HalfDays,
    AttendanceTotals::Suspensions};

// Every record carries the date of its place in the calendar of one school
// year, written when the file was made and never changed.
IoResult checkAttendanceDates(const std::vector<AttendanceDayRecord>& days) {
  std::string_view first = days.empty() ? std::string_view() : days[0].date();
  if (first.size() != 8 || first.substr(0, 6) != "09/01/" || !isCalendarDate(first))
    return damaged(kAttendanceFile, 1, "its date \"" + escapedForMessage(first) + "\" is not 1 September as MM/DD/YY");
  int firstYear = (first[6] - '0') * 10 + (first[7] - '0');
  for (size_t i = 0; i < days.size(); ++i) {
    int record = static_cast<int>(i + 1);
    std::string wanted = calendarDate(firstYear, record);
    if (days[i].date() != wanted)
      return damaged(kAttendanceFile, record,
                     "its date \"" + escapedForMessage(days[i].date()) + "\" where " + wanted + " belongs");
  }
  return std::nullopt;
}

void attendanceTable(const AttendanceFile& file, const std::vector<Student>& students, CellMaker& make,
                     ExportTable& out, IoResult& failed) {
  using T = AttendanceTotals;
  std::vector<AttendanceDayRecord> days;
  if ((failed = file.readAll(days))) return;
  if ((failed = checkAttendanceDates(days))) return;
  ExportRow header{text("Slot"), text("Name")};
  for (const AttendanceDayRecord& day : days) header.push_back(ExportCell::textOf(Kind::Date, std::string(day.date())));
  for (const char* figure :
       {"School days", "Student days", "Present", "Tardy", "Absent", "Half days", "Suspensions", "Conference days",
        "Holidays", "Present %", "Tardy %", "Absent %", "Half days %", "Suspensions %"})
    header.push_back(text(figure));
  const size_t columns = header.size();
  out.rows.push_back(std::move(header));

  for (const Student& student : students) {
    StudentYear year;
    if ((failed = loadStudentYear(file, student.slot, year))) return;
    ExportRow row{ExportCell::number(student.slot, 0), text(student.name)};
    row.reserve(columns);
    for (const StudentYear::Day& day : year.days)
      row.push_back(make.cell(Kind::DayCode, day.code, [&] {
        return std::string(kAttendanceExport) + ", slot " + std::to_string(student.slot) + " (" + student.name + "), " +
               day.date;
      }));
    T totals = countAttendance(year);
    row.push_back(ExportCell::number(totals.total[T::SchoolDays], 0));
    row.push_back(ExportCell::number(totals.studentDays(), 0));
    for (T::Category count : {T::Present, T::Tardy, T::Absent, T::HalfDays, T::Suspensions, T::Conference, T::Holidays})
      row.push_back(ExportCell::number(totals.total[count], 0));
    // As on the summary: no percentage without student days.
    for (T::Category category : kPercentages)
      row.push_back(totals.studentDays() > 0 ? ExportCell::number(totals.percentage(category), 1) : ExportCell{});
    out.rows.push_back(std::move(row));
  }
}

// A grade as the screens type it: digits with at most one decimal point,
// perhaps a minus sign first, blanks after. Its value is plainly the number.
bool isPlainNumber(std::string_view slot) {
  std::string_view grade = slot.substr(0, slot.find_last_not_of(' ') + 1);
  if (!grade.empty() && grade[0] == '-') grade.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : grade) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

std::string heading(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += " | ";
    out += part;
  }
  return out;
}

struct GradeBook {
  GradeIndexTable index;
  // items[c - 1][s - 1]: items 1 to 144 of subcategory s of category c.
  std::array<std::array<std::vector<GradeItemRecord>, kSubcategories>, kCategories> items;
};

// The names of the categories and subcategories, made fit for a sheet.
struct GradeNames {
  std::array<std::string, kCategories> categories;
  std::array<std::array<std::string, kSubcategories>, kCategories> subcategories;

  const std::string& category(int c) const { return categories[static_cast<size_t>(c - 1)]; }
  const std::string& subcategory(int c, int s) const {
    return subcategories[static_cast<size_t>(c - 1)][static_cast<size_t>(s - 1)];
  }
};

std::function<std::string()> where(std::string what) {
  return [what = std::move(what)] { return what; };
}

GradeNames gradeNamesOf(const GradeIndexTable& index, CellMaker& make) {
  GradeNames names;
  for (int c = 1; c <= kCategories; ++c) {
    size_t ci = static_cast<size_t>(c - 1);
    names.categories[ci] = make.printable(
        index.categoryName(c), where(std::string(kGradeIndexFile) + ", category " + std::to_string(c) + " name"));
    for (int s = 1; s <= kSubcategories; ++s)
      names.subcategories[ci][static_cast<size_t>(s - 1)] = make.printable(
          index.subcategoryName(c, s), where(std::string(kGradeIndexFile) + ", category " + std::to_string(c) +
                                             ", subcategory " + std::to_string(s) + " name"));
  }
  return names;
}

// The averages of every student, as the summary report by student has them,
// and which categories and subcategories hold a grade of anyone's.
struct ClassAverages {
  std::vector<std::array<CategoryAverages, kCategories>> ofStudent;
  std::array<bool, kCategories> categoryHasGrades{};
  std::array<std::array<bool, kSubcategories>, kCategories> subcategoryHasGrades{};
};

ClassAverages classAveragesOf(const GradeBook& book, const std::vector<Student>& students) {
  ClassAverages out;
  out.ofStudent.resize(students.size());
  for (size_t k = 0; k < students.size(); ++k) {
    int slot = students[k].slot;
    for (size_t ci = 0; ci < kCategories; ++ci) {
      CategoryAverages& averages = out.ofStudent[k][ci];
      averages = categoryAveragesOf(book.items[ci], slot, slot);
      for (size_t si = 0; si < kSubcategories; ++si)
        if (averages.subcategories[si].hasGrades()) out.subcategoryHasGrades[ci][si] = true;
      if (averages.category.hasGrades()) out.categoryHasGrades[ci] = true;
    }
  }
  return out;
}

struct ItemColumn {
  const GradeItemRecord* item;
  std::string heading;
};

// A column for every dated item in file order, its heading added to the
// header and its row to items.csv.
std::vector<ItemColumn> itemColumnsOf(const GradeBook& book, const GradeNames& names, CellMaker& make,
                                      ExportRow& header, ExportTable& items) {
  items.rows.push_back({text("Column"), text("Heading"), text("Category"), text("Subcategory"), text("Item"),
                        text("Date"), text("Comment"), text("Weight")});
  std::vector<ItemColumn> columns;
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s) {
      const std::vector<GradeItemRecord>& records = book.items[static_cast<size_t>(c - 1)][static_cast<size_t>(s - 1)];
      for (size_t k = 0; k < records.size(); ++k) {
        const GradeItemRecord& item = records[k];
        if (item.isUndated()) continue;
        std::string itemName = names.category(c) + " | " + names.subcategory(c, s) + " item " + std::to_string(k + 1);
        std::string comment = make.printable(item.comment, where(std::string(kGradeItemFile) + ", " + itemName + " (" +
                                                                 trimmed(item.itemDate) + "), comment"));
        std::string title = heading({names.category(c), names.subcategory(c, s), trimmed(item.itemDate),
                                     trimmed(comment), "weight " + trimmed(item.weight)});
        header.push_back(text(title));
        items.rows.push_back({ExportCell::number(static_cast<double>(header.size()), 0), text(title),
                              text(names.category(c)), text(names.subcategory(c, s)),
                              ExportCell::number(static_cast<double>(k + 1), 0),
                              ExportCell::textOf(Kind::Date, std::string(item.itemDate)), text(trimmed(comment)),
                              ExportCell::number(item.weightValue(), 0)});
        columns.push_back({&item, title});
      }
    }
  return columns;
}

struct AverageColumn {
  int category, subcategory;  // subcategory 0: the category's own average
};

// Per category that has grades, its average and the averages of its
// subcategories that have grades, their headings added to the header.
std::vector<AverageColumn> averageColumnsOf(const ClassAverages& averages, const GradeNames& names, ExportRow& header) {
  std::vector<AverageColumn> columns;
  for (int c = 1; c <= kCategories; ++c) {
    size_t ci = static_cast<size_t>(c - 1);
    if (!averages.categoryHasGrades[ci]) continue;
    columns.push_back({c, 0});
    header.push_back(text(heading({names.category(c), "average"})));
    for (int s = 1; s <= kSubcategories; ++s) {
      if (!averages.subcategoryHasGrades[ci][static_cast<size_t>(s - 1)]) continue;
      columns.push_back({c, s});
      header.push_back(text(heading({names.category(c), names.subcategory(c, s), "average"})));
    }
  }
  return columns;
}

// One student's grades on the dated items, then their averages.
ExportRow gradeRowOf(const Student& student, const std::array<CategoryAverages, kCategories>& averages,
                     const std::vector<ItemColumn>& itemColumns, const std::vector<AverageColumn>& averageColumns,
                     CellMaker& make) {
  ExportRow row{ExportCell::number(student.slot, 0), text(student.name)};
  row.reserve(2 + itemColumns.size() + averageColumns.size());
  for (const ItemColumn& column : itemColumns) {
    std::string slot = column.item->grade(student.slot);
    if (!holdsGrade(slot)) {
      row.emplace_back();
      continue;
    }
    // The value every report counts, in the student item report's figures.
    // Five blanks (a grade cleared before an emptied cell was saved as no
    // grade) show as nothing on the screens yet count 0: listed too.
    row.push_back(ExportCell::number(numericValue(slot), 2));
    if (!isPlainNumber(slot)) {
      std::string typed = withoutTrailingBlanks(slot);
      make.note(std::string(kGradesExport) + ", slot " + std::to_string(student.slot) + " (" + student.name + "), " +
                column.heading + ": the grade \"" + escapedForMessage(typed.empty() ? slot : typed) +
                "\" is not a plain number; exported as " + row.back().text + ", the value the reports count");
    }
  }
  for (const AverageColumn& column : averageColumns) {
    size_t ci = static_cast<size_t>(column.category - 1);
    const WeightedAverage& average =
        column.subcategory == 0 ? averages[ci].category : averages[ci].subcategory(column.subcategory);
    // Empty where the report shows "N/A".
    row.push_back(average.hasGrades() ? ExportCell::number(average.average(), 2) : ExportCell{});
  }
  return row;
}

// Columns: the slot, the name, the dated items in file order, then the
// averages. items.csv has a row for each item column.
void gradeTables(const GradeBook& book, const std::vector<Student>& students, CellMaker& make, ClassExport& out) {
  const GradeNames names = gradeNamesOf(book.index, make);
  const ClassAverages averages = classAveragesOf(book, students);
  ExportRow header{text("Slot"), text("Name")};
  const std::vector<ItemColumn> itemColumns = itemColumnsOf(book, names, make, header, out.items);
  out.gradeItems = static_cast<int>(itemColumns.size());
  const std::vector<AverageColumn> averageColumns = averageColumnsOf(averages, names, header);
  out.grades.rows.push_back(std::move(header));
  for (size_t k = 0; k < students.size(); ++k)
    out.grades.rows.push_back(gradeRowOf(students[k], averages.ofStudent[k], itemColumns, averageColumns, make));
}

// The item records the index points at, each with a date (or the undated
// mark) and a weight of one digit from 1 to 9, as the grade screens write them.
IoResult checkGradeItem(const GradeItemRecord& item, int record) {
  if (!item.isUndated() && !isCalendarDate(item.itemDate))
    return damaged(kGradeItemFile, record,
                   "its date \"" + escapedForMessage(item.itemDate) + "\" is neither MM/DD/YY nor the undated mark " +
                       std::string(kUndatedItemDate));
  std::string_view weight = item.weight;
  if (weight.empty() || weight[0] < '1' || weight[0] > '9' || weight.find_first_not_of(' ', 1) != std::string::npos)
    return damaged(kGradeItemFile, record,
                   "its weight \"" + escapedForMessage(item.weight) + "\" is not one digit from 1 to 9");
  return std::nullopt;
}

IoResult loadGradeBook(FileSystem& fs, GradeBook& book) {
  if (IoResult failed = loadGradeIndex(fs, book.index)) return failed;
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s) {
      int first = book.index.firstItemRecord(c, s);
      if (first < 1 || first > kGradeItemRecords - kItemsInUse + 1)
        return damaged(kGradeIndexFile, gradeIndexRecordNumber(c, s),
                       "its items would begin at record " + std::to_string(first) + ", outside the " +
                           std::to_string(kGradeItemRecords) + " records of " + kGradeItemFile);
    }
  IoError error;
  std::optional<GradeItemFile> file = GradeItemFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!file) return error;
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s) {
      std::vector<GradeItemRecord>& items = book.items[static_cast<size_t>(c - 1)][static_cast<size_t>(s - 1)];
      if (IoResult failed = file->readSubcategory(book.index.firstItemRecord(c, s), items)) return failed;
      for (size_t k = 0; k < items.size(); ++k)
        if (IoResult failed = checkGradeItem(items[k], book.index.itemRecord(c, s, static_cast<int>(k + 1))))
          return failed;
    }
  return file->close();
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

constexpr std::array<const char*, 5> kExportFiles = {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport,
                                                     kWorkbookExport};

}  // namespace

IoResult buildClassExport(FileSystem& fs, ClassExport& out) {
  // An export of half a file would look whole in a spreadsheet.
  if (IoResult failed = checkWholeDataFiles(fs, "export", "export")) return failed;
  CellMaker make(out.notes);
  IoError error;
  std::optional<RosterFile> roster = RosterFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!roster) return error;
  RosterTable table;
  if (IoResult failed = loadRosterTable(*roster, table)) return failed;
  table.sortByName();
  out.students = table.count();
  IoResult failed;
  std::vector<Student> students;
  rosterTable(*roster, table, make, students, out.roster, failed);
  if (failed) return failed;
  if ((failed = roster->close())) return failed;

  std::optional<AttendanceFile> attendance = AttendanceFile::open(fs, &error, RecordFile::Mode::ReadOnly);
  if (!attendance) return error;
  attendanceTable(*attendance, students, make, out.attendance, failed);
  if (failed) return failed;
  if ((failed = attendance->close())) return failed;

  GradeBook book;
  if ((failed = loadGradeBook(fs, book))) return failed;
  gradeTables(book, students, make, out);
  return std::nullopt;
}

IoResult writeClassExport(FileSystem& fs, const std::string& folder, const ClassExport& files,
                          std::vector<std::string>* written) {
  // Nothing is written when the workbook cannot be made.
  const DocumentFunctions* workbookMaker = nullptr;
  if (IoResult failed = loadDocumentFunctions(workbookMaker)) return failed;
  if (IoResult failed = makeOutputFolder(fs, folder, kExportFolderMode)) return failed;
  // The workbook is made first, in a private folder of its own: a failure
  // there leaves every file as it was.
  std::string workbook;
  if (IoResult failed =
          workbookMaker->buildWorkbook(fs, folder, inFolder(folder, kWorkbookExport), files.tables(), workbook))
    return failed;
  std::vector<const ExportTable*> tables = files.tables();
  for (size_t i = 0; i < kExportFiles.size(); ++i) {
    std::string path = inFolder(folder, kExportFiles[i]);
    std::string bytes = i < tables.size() ? csvText(*tables[i]) : std::move(workbook);
    if (IoResult failed = writeFreshFile(fs, path, bytes, kExportFileMode)) return failed;
    if (written) written->push_back(path);
  }
  return std::nullopt;
}

int exportClassRecords(FileSystem& fs, const std::string& folder, std::string& said, std::vector<std::string>* notes) {
  ClassExport files;
  if (IoResult failed = buildClassExport(fs, files)) {
    said = failed->message() + ". Nothing was exported.";
    return 1;
  }
  if (notes) *notes = files.notes;
  std::vector<std::string> written;
  if (IoResult failed = writeClassExport(fs, folder, files, &written)) {
    // The files written before the failure are complete, the others as they were.
    said = failed->message() + ".";
    if (written.empty()) {
      said += " Nothing was exported.";
    } else {
      std::vector<std::string> notWritten;
      for (size_t i = written.size(); i < kExportFiles.size(); ++i)
        notWritten.push_back(inFolder(folder, kExportFiles[i]));
      said += " " + listed(written) + (written.size() == 1 ? " was" : " were") + " written; " + listed(notWritten) +
              (notWritten.size() == 1 ? " was not." : " were not.");
    }
    return 1;
  }
  std::vector<std::string> paths;
  for (const char* name : kExportFiles) paths.push_back(inFolder(folder, name));
  said = "Exported " + std::to_string(files.students) + (files.students == 1 ? " student" : " students") + " and " +
         std::to_string(files.gradeItems) + (files.gradeItems == 1 ? " dated grade item" : " dated grade items") +
         " to " + listed(paths) + ".";
  return 0;
}

int exportCommand(int argc, char** argv) {
  if (argc != 3 || argv[2][0] == '\0') {
    std::fprintf(stderr, "kelo: --export takes one folder: kelo --export FOLDER\nTry 'kelo --help'.\n");
    return 2;
  }
  // Not while another program of the set may be changing the files. A folder
  // whose lock cannot be taken is only read here. A file that would grow past
  // the size limit fails with a message.
  if (std::optional<int> refused = startCommand(CommandChanges::Nothing)) return *refused;
  std::string said;
  std::vector<std::string> notes;
  int status = exportClassRecords(realFileSystem(), argv[2], said, &notes);
  for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
  std::fprintf(status == 0 ? stdout : stderr, "%s\n", said.c_str());
  return status;
}

}  // namespace tw
