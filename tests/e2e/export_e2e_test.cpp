// kelo --export as a teacher runs it from the shell, on data entered through
// the screens in a real terminal with today pinned: a first use building the
// files, students typed into kelo2's form, attendance codes set on the update
// screens, grades typed into kelo1's grid; the export refused while kelo runs
// in the folder, then the CSV files read back with a strict reader and
// cross-read with Python's csv module where it is installed. And the program
// itself under a file size limit and with bytes a sheet cannot take.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/command_run.h"
#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"
#include "tests/e2e/screen_steps.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/csv_reader.h"

namespace tw::e2e {
namespace {

CommandRun exportTo(const DataFolder& data, const std::string& folder) {
  return runIn(data, shellQuoted(binFolder() + "/kelo") + " --export " + shellQuoted(folder));
}

// Reads the file with Python's csv module (strict) and writes every field in
// hexadecimal, one row a line; empty when python3 is not there.
std::string pythonRows(const DataFolder& data, const std::string& file) {
  const char* script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:\n"
      "  for row in csv.reader(f, strict=True):\n"
      "    print(' '.join(field.encode('utf-8').hex() or '-' for field in row))\n";
  data.write(".read_csv.py", script);
  CommandRun run = runIn(data, "command -v python3 >/dev/null && python3 .read_csv.py " + shellQuoted(file));
  return run.status == 0 ? run.out : std::string();
}
std::string hexRows(const test::CsvTable& table) {
  std::ostringstream out;
  for (const auto& row : table.rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out << ' ';
      if (row[i].empty()) out << '-';
      for (unsigned char c : row[i]) out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    }
    out << '\n';
  }
  return out.str();
}

// A first use from an empty folder: the splash screen, a new password typed
// twice, the notice, and kelodb building the data files; on kelo's main menu.
void firstUse(TmuxSession& session, const std::string& password) {
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  for (const char* prompt : {"New access password", "Type it again"}) {
    ASSERT_TRUE(session.waitForText(prompt)) << session.screen();
    session.text(password);
    session.key("Enter");
  }
  ASSERT_TRUE(session.waitForText("The databases have not been created.")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitUntil([&] { return onMainMenu(session); }, std::chrono::seconds(10))) << session.screen();
}

// The fields of a row under the header's columns from `first` on.
std::vector<std::string> fieldsFrom(const test::CsvTable& table, size_t row, const std::string& first, size_t count) {
  const std::vector<std::string>& header = table.rows.at(0);
  size_t at = 0;
  while (at < header.size() && header[at] != first) ++at;
  if (at + count > table.rows.at(row).size()) return {"no column " + first};
  return std::vector<std::string>(table.rows[row].begin() + static_cast<long>(at),
                                  table.rows[row].begin() + static_cast<long>(at + count));
}

TEST(ExportEndToEnd, DataEnteredThroughTheScreensComesOutInTheFiles) {
  ASSERT_NE(fakeTimeLibrary(), "") << "the faketime package is needed (apt-get install faketime)";
  DataFolder data;
  // Today 10 March 2027, on the second date page of the school year 2026-27 that kelodb builds.
  TmuxSession session(data.path(), "kelo", todayIs(2027, 3, 10));
  ASSERT_NO_FATAL_FAILURE(firstUse(session, "Tally1"));
  ASSERT_TRUE(session.shows(2, 35, "03-10-2027", 7)) << session.screen();

  // Students through kelo2. Slot 1: every field typed, a comma and quotes in
  // the name, a comma in the address. Slot 2: the name alone.
  session.key("F1");
  ASSERT_TRUE(session.waitForText("F2 - Add a Student")) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(25, 40, "F1- Add to database", 4); })) << session.screen();
  for (const char* field :
       {"o'brien, \"sam\" j", "03/04/85", "F", "12 Elm St, Apt 3", "dayton, OH", "45402", "555-0100", "pat o'brien"}) {
    session.key("BSpace");
    session.text(field);
    session.key("Down");
  }
  session.key("F1");
  ASSERT_TRUE(session.waitForText("There are currently  1 students")) << session.screen();
  session.key("BSpace");
  session.text("adams, amy");
  session.key("F1");
  ASSERT_TRUE(session.waitForText("There are currently  2 students")) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(3, 31, "Roster Maintenance", 3); })) << session.screen();

  // kelo holds the folder now: the export refuses and writes nothing.
  CommandRun refused = exportTo(data, "out");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "Tallywick is already running in this folder.\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(data.exists("out"));
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return onMainMenu(session); })) << session.screen();

  // Attendance: today (record 192) a holiday for the class; the day after,
  // O'brien (second in the list, slot 1) absent and Adams tardy.
  ASSERT_NO_FATAL_FAILURE(openDatePage(session, 2));
  ASSERT_NO_FATAL_FAILURE(setWholeDayCode(session, data, 2, 192, "h"));
  ASSERT_NO_FATAL_FAILURE(setStudentCode(session, 2, 193, 2, 2, "a"));
  ASSERT_NO_FATAL_FAILURE(setStudentCode(session, 2, 193, 2, 1, "t"));
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F1 - Display Attendance Records")) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return onMainMenu(session); })) << session.screen();

  // Grades: category 1 named Reading; two Tests items through the grid, the
  // worked example for O'brien (80 weight 1, 90 weight 3) and one grade for Adams.
  ASSERT_NO_FATAL_FAILURE(openGradeEntry(session));
  ASSERT_NO_FATAL_FAILURE(nameCategory(session, 1, "Reading"));
  ASSERT_NO_FATAL_FAILURE(enterGrades(session, 1, 3, 1, NewItem{"09/15/26", "", "Chapter 1, quiz"}, {"70", "80"}));
  ASSERT_NO_FATAL_FAILURE(enterGrades(session, 1, 3, 2, NewItem{"09/22/26", "3", "Test"}, {"", "90"}));
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return onGradeMenu(session); })) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return onMainMenu(session); })) << session.screen();
  session.key("Escape");
  ASSERT_EQ(session.waitForExit(), 0) << session.screen();

  std::string rosterBefore = data.read("roster.dat");
  std::string attendanceBefore = data.read("attend.dat");
  std::string gradesBefore = data.read("grades.dat");
  CommandRun done = exportTo(data, "out");
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.out,
            "Exported 2 students and 2 dated grade items to out/roster.csv, out/attendance.csv, out/grades.csv, "
            "out/items.csv and out/tallywick.xlsx.\n");
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(data.read("roster.dat"), rosterBefore);
  EXPECT_EQ(data.read("attend.dat"), attendanceBefore);
  EXPECT_EQ(data.read("grades.dat"), gradesBefore);

  test::CsvTable roster = test::readCsv(data.read("out/roster.csv"));
  ASSERT_TRUE(roster.ok()) << roster.error;
  ASSERT_EQ(roster.rows.size(), 3u);
  EXPECT_EQ(roster.rows[1][0], "2");
  EXPECT_EQ(roster.rows[1][1], "Adams, amy");
  EXPECT_EQ(roster.rows[2],
            (std::vector<std::string>{"1", "O'brien, \"sam\" j", "O'brien", "\"sam\" j", "03/04/85", "F",
                                      "12 Elm St, Apt 3", "Dayton, OH", "45402", "555-0100", "Pat o'brien"}));

  test::CsvTable attendance = test::readCsv(data.read("out/attendance.csv"));
  ASSERT_TRUE(attendance.ok()) << attendance.error;
  ASSERT_EQ(attendance.rows.size(), 3u);
  ASSERT_EQ(attendance.rows[0].size(), 2u + 366u + 14u);
  EXPECT_EQ(attendance.rows[0][2], "09/01/26") << "the school year of the pinned today";
  EXPECT_EQ(attendance.rows[0][367], "08/31/27");
  struct AttendanceRow {
    size_t row;
    std::string slot, name, nextDay;
    std::vector<std::string> figures;  // school days ... holidays, then the five percentages
  };
  for (const AttendanceRow& expected : {
           AttendanceRow{1,
                         "2",
                         "Adams, amy",
                         "Ta",
                         {"2", "1", "0", "1", "0", "0", "0", "0", "1", "0.0", "100.0", "0.0", "0.0", "0.0"}},
           AttendanceRow{2,
                         "1",
                         "O'brien, \"sam\" j",
                         "Ab",
                         {"2", "1", "0", "0", "1", "0", "0", "0", "1", "0.0", "0.0", "100.0", "0.0", "0.0"}},
       }) {
    SCOPED_TRACE(expected.name);
    const std::vector<std::string>& row = attendance.rows[expected.row];
    EXPECT_EQ(row[0], expected.slot);
    EXPECT_EQ(row[1], expected.name);
    EXPECT_EQ(attendance.at(expected.row, "03/10/27"), "Ho");
    EXPECT_EQ(attendance.at(expected.row, "03/11/27"), expected.nextDay);
    EXPECT_EQ(std::count(row.begin() + 2, row.begin() + 368, std::string("--")), 364) << "no other day coded";
    EXPECT_EQ(fieldsFrom(attendance, expected.row, "School days", 14), expected.figures);
  }

  test::CsvTable grades = test::readCsv(data.read("out/grades.csv"));
  ASSERT_TRUE(grades.ok()) << grades.error;
  EXPECT_EQ(grades.rows,
            (std::vector<std::vector<std::string>>{
                {"Slot", "Name", "Reading | Tests | 09/15/26 | Chapter 1, quiz | weight 1",
                 "Reading | Tests | 09/22/26 | Test | weight 3", "Reading | average", "Reading | Tests | average"},
                {"2", "Adams, amy", "70.00", "", "70.00", "70.00"},
                {"1", "O'brien, \"sam\" j", "80.00", "90.00", "87.50", "87.50"},
            }));

  // A second reader, written by others, sees the same fields.
  for (const char* file : {"out/roster.csv", "out/attendance.csv", "out/grades.csv", "out/items.csv"}) {
    std::string python = pythonRows(data, file);
    if (python.empty()) {
      std::printf("python3 not found: %s not cross-read\n", file);
      continue;
    }
    EXPECT_EQ(python, hexRows(test::readCsv(data.read(file)))) << file;
  }
}

// The real program as the teacher's shell starts it. Under a file size limit
// (which kills a program that leaves SIGXFSZ as it is) it says what was not
// written, ends with status 1 and leaves no temporary; bytes a sheet cannot
// take and a grade that is no plain number are listed on standard error, each
// with its student, and the export goes on.
TEST(ExportEndToEnd, ASizeLimitIsToldAndWhatTheFilesChangeIsListed) {
  DataFolder data;
  writeBuiltDataFiles(data);
  data.write("roster.dat", rosterFile({"Adams, Amy", "Bell, C\x1B[31my", "Cole, Jos\xE9"}));
  // Item 1 of Category One, Homework: dated, "A+" for slot 1 and 90 for slot 2.
  std::string grades = data.read("grades.dat");
  grades.replace(0, 18, "09/10/26A+   90   ");
  data.write("grades.dat", grades);
  const std::string kelo = shellQuoted(binFolder() + "/kelo");

  CommandRun limited = runIn(data, "ulimit -f 20 && " + kelo + " --export out");
  EXPECT_EQ(limited.status, 1) << "153 is the kill of SIGXFSZ; " << limited.err;
  EXPECT_EQ(limited.out, "");
  EXPECT_NE(limited.err.find("Cannot write out/tallywick.xlsx: File too large"), std::string::npos) << limited.err;
  EXPECT_NE(limited.err.find("Nothing was exported.\n"), std::string::npos) << limited.err;
  ASSERT_TRUE(data.exists("out"));
  for (const auto& entry : std::filesystem::directory_iterator(data.file("out")))
    ADD_FAILURE() << "left in out/: " << entry.path().filename();

  CommandRun done = exportTo(data, "out");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.out,
            "Exported 3 students and 1 dated grade item to out/roster.csv, out/attendance.csv, out/grades.csv, "
            "out/items.csv and out/tallywick.xlsx.\n");
  for (const char* line : {
           "roster.csv, slot 2, Name: \"Bell, C\\x1B[31my\" exported as \"Bell, C [31my\" (1 control character as a "
           "blank)\n",
           "roster.csv, slot 3, Name: \"Cole, Jos\\xE9\" exported as \"Cole, Jos\xEF\xBF\xBD\" (1 byte that is not "
           "UTF-8 as U+FFFD)\n",
           "grades.csv, slot 1 (Adams, Amy), Category One | Homework | 09/10/26 |  | weight 1: the grade \"A+\" is not "
           "a plain number; exported as 0.00, the value the reports count\n",
       })
    EXPECT_NE(done.err.find(line), std::string::npos) << line << "\nnot in:\n" << done.err;
  EXPECT_EQ(done.err.find('\x1B'), std::string::npos) << "no raw control byte reaches the terminal";
  test::CsvTable exportedGrades = test::readCsv(data.read("out/grades.csv"));
  ASSERT_TRUE(exportedGrades.ok()) << exportedGrades.error;
  EXPECT_EQ(exportedGrades.rows.at(1), (std::vector<std::string>{"1", "Adams, Amy", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(exportedGrades.rows.at(2), (std::vector<std::string>{"2", "Bell, C [31my", "90.00", "90.00", "90.00"}));
}

TEST(ExportEndToEnd, AFolderWithoutDataFilesEndsWithStatusOneNamingTheFile) {
  DataFolder data;
  CommandRun run = exportTo(data, "out");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("Cannot read roster.dat: ", 0), 0u) << run.err;
  EXPECT_FALSE(data.exists("out"));
  EXPECT_FALSE(data.exists("roster.dat")) << "the export creates no data file";

  CommandRun help = runIn(data, shellQuoted(binFolder() + "/kelo") + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("kelo --export FOLDER"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace tw::e2e
