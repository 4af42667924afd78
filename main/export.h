// kelo --export FOLDER: the class's roster, attendance and grades as three
// CSV files (roster.csv, attendance.csv, grades.csv) that a spreadsheet or
// the school office can take. It reads the data files of the current folder
// and never writes one; the figures are those the screens show.
#pragma once

#include <string>
#include <vector>

#include "common/record_file.h"

namespace tw {

constexpr const char* kRosterExport = "roster.csv";
constexpr const char* kAttendanceExport = "attendance.csv";
constexpr const char* kGradesExport = "grades.csv";

// The three files' texts, and what went into them.
struct ClassExport {
  std::string roster;
  std::string attendance;
  std::string grades;
  int students = 0;
  int gradeItems = 0;  // the dated items, one column each in grades.csv
};

// Reads the four data files (each must be there and of its full size) and
// builds the three texts. Students in name order; one row each.
IoResult buildClassExport(FileSystem& fs, ClassExport& out);

// Writes the three files into the folder (made, private to the user, when it
// is missing), each replaced whole and readable by the user alone: a crash
// leaves every file either as it was or complete.
// The paths of the files replaced go into `written` as each is done.
IoResult writeClassExport(FileSystem& fs, const std::string& folder, const ClassExport& files,
                          std::vector<std::string>* written = nullptr);

// Builds and writes; `said` is the line to show (what was written, or why
// nothing or not everything was). Gives the exit status: 0 or 1.
int exportClassRecords(FileSystem& fs, const std::string& folder, std::string& said);

// The whole command as main() runs it, from "kelo --export FOLDER": the
// folder lock as every program takes it, then the export. No terminal.
int exportCommand(int argc, char** argv);

}  // namespace tw
