// kelo --export FOLDER: the class's roster, attendance and grades as four
// CSV files (roster.csv, attendance.csv, grades.csv, items.csv) and one
// workbook (tallywick.xlsx) that a spreadsheet or the school office can take.
// It reads the data files of the current folder and never writes one; the
// figures are those the screens show.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "common/records/record_file.h"

namespace tw {

constexpr const char* kRosterExport = "roster.csv";
constexpr const char* kAttendanceExport = "attendance.csv";
constexpr const char* kGradesExport = "grades.csv";
constexpr const char* kItemsExport = "items.csv";
constexpr const char* kWorkbookExport = "tallywick.xlsx";

// One cell of an exported table, typed as a sheet should read it.
struct ExportCell {
  enum class Kind : unsigned char {
    Empty,    // nothing (a grade slot without a grade, an average the reports show as N/A)
    Text,     // names, addresses, telephones, headings: never a number or a formula
    DayCode,  // an attendance code: text, and "--" is written as it is stored
    Date,     // a date as the files hold it, "MM/DD/YY"; text where it is no real date
    Number    // a figure, written with its decimals
  };
  // A full book has some 200,000 cells: each is kept small.
  Kind kind = Kind::Empty;
  unsigned char decimals = 0;  // Number
  std::string text;            // printable UTF-8; for a Number the plain decimal written

  // The value rounded to its decimals, as written (a sum over the sheet then
  // agrees with one over the CSV).
  static ExportCell number(double value, int decimals);
  static ExportCell textOf(Kind kind, std::string text) { return {kind, 0, std::move(text)}; }
  double value() const { return std::strtod(text.c_str(), nullptr); }  // Number
};
using ExportRow = std::vector<ExportCell>;

struct ExportTable {
  const char* file;             // "roster.csv"
  const char* sheet;            // the workbook's sheet: "Roster"
  std::vector<ExportRow> rows;  // rows[0] is the header
};

// The table as CSV: CR LF after every row, every text field quoted (a text a
// sheet would run as a formula behind an apostrophe), numbers and empty
// cells unquoted.
std::string csvText(const ExportTable& table);

// The tables, and what went into them.
struct ClassExport {
  ExportTable roster{kRosterExport, "Roster", {}};
  ExportTable attendance{kAttendanceExport, "Attendance", {}};
  ExportTable grades{kGradesExport, "Grades", {}};
  ExportTable items{kItemsExport, "Items", {}};
  int students = 0;
  int gradeItems = 0;  // the dated items, one column each in grades.csv
  // What the files do not hold as the data files do (a grade that is not a
  // plain number, control bytes, bytes that are not UTF-8): one line each,
  // for standard error.
  std::vector<std::string> notes;

  std::vector<const ExportTable*> tables() const { return {&roster, &attendance, &grades, &items}; }
};

// Reads the four data files (each must be there, of its full size and sound
// where it can be checked) and builds the tables. Students in name order; one
// row each.
IoResult buildClassExport(FileSystem& fs, ClassExport& out);

// Writes the four CSV files and the workbook into the folder (made, private
// to the user, when it is missing), each a new file readable by the user
// alone put in place whole: a crash leaves every file either as it was or
// complete. The paths of the files replaced go into `written` as each is done.
IoResult writeClassExport(FileSystem& fs, const std::string& folder, const ClassExport& files,
                          std::vector<std::string>* written = nullptr);

// Builds and writes; `said` is the line to show (what was written, or why
// nothing or not everything was); `notes` the lines for standard error
// before it. Gives the exit status: 0 or 1.
int exportClassRecords(FileSystem& fs, const std::string& folder, std::string& said,
                       std::vector<std::string>* notes = nullptr);

// The whole command as main() runs it, from "kelo --export FOLDER": the
// folder lock as every program takes it, then the export. No terminal.
int exportCommand(int argc, char** argv);

}  // namespace tw
