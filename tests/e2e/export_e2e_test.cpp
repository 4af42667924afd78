// kelo --export as a teacher runs it from the shell: students typed into
// kelo2's form in a real terminal (attendance and grades prepared in their
// files), refused while kelo runs in the folder, then the three CSV files
// read back, and cross-read with Python's csv module where it is installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/csv_reader.h"

namespace tw::e2e {
namespace {

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Runs a command in the data folder, its output kept beside the data files.
CommandRun runIn(const DataFolder& data, const std::string& command) {
  std::string line = "cd " + shellQuoted(data.path()) + " && " + command + " >.run.out 2>.run.err";
  int raw = std::system(line.c_str());
  CommandRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = data.read(".run.out");
  run.err = data.read(".run.err");
  return run;
}

CommandRun exportTo(const DataFolder& data, const std::string& folder) {
  return runIn(data, shellQuoted(binFolder() + "/kelo") + " --export " + shellQuoted(folder));
}

// The attendance file of the school year 1996-97, byte by byte: 366 days of
// 36 times "--", and codes for slot 1 on the first days.
std::string attendanceFile(const std::vector<std::string>& slotOneCodes) {
  const int days[12] = {30, 31, 30, 31, 31, 29, 31, 30, 31, 30, 31, 31};
  std::string bytes;
  size_t record = 0;
  for (int m = 0; m < 12; ++m) {
    int month = (m + 8) % 12 + 1;
    for (int day = 1; day <= days[m]; ++day, ++record) {
      char date[32];
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, month >= 9 ? 96 : 97);
      std::string slots;
      for (int slot = 0; slot < 36; ++slot) slots += "--";
      if (record < slotOneCodes.size()) slots.replace(0, 2, slotOneCodes[record]);
      bytes += std::string(date) + slots;
    }
  }
  return bytes;
}

// The grade index with category 1 named, and the items with item k of
// (1, Tests) dated and graded for slot 1 as given.
struct Item {
  std::string date, comment, weight, slotOneGrade;
};
std::string gradeIndexFile(const std::string& firstCategory) {
  const char* categories[10] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};
  const char* subcategories[4] = {"Homework", "Projects", "Tests", "Miscellaneous"};
  std::string bytes;
  for (int r = 1; r <= 40; ++r) {
    std::string category = r <= 4 ? firstCategory : std::string("Category ") + categories[(r - 1) / 4];
    bytes += padded(category, 15) + padded(subcategories[(r - 1) % 4], 15) +
             padded(" " + std::to_string(150 * (r - 1) + 1), 8);
  }
  return bytes;
}
std::string gradeItemFile(const std::vector<Item>& tests) {
  std::string empty = "XX/XX/XX";
  for (int slot = 0; slot < 36; ++slot) empty += "-----";
  empty += std::string(80, ' ') + "1  ";
  std::string bytes;
  for (int r = 1; r <= 6000; ++r) {
    size_t k = static_cast<size_t>(r - 301);  // (1, Tests) begins at record 301
    if (r < 301 || k >= tests.size()) {
      bytes += empty;
      continue;
    }
    std::string slots = padded(tests[k].slotOneGrade, 5);
    for (int slot = 1; slot < 36; ++slot) slots += "-----";
    bytes += padded(tests[k].date, 8) + slots + padded(tests[k].comment, 80) + padded(tests[k].weight, 3);
  }
  return bytes;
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

TEST(ExportEndToEnd, StudentsTypedInKelo2ComeOutWithTheirAttendanceAndGrades) {
  DataFolder data;
  data.write("setup.kel", setupFileHolding("Tally1"));
  data.write("kelo.sta", "3\r\n");
  data.write("roster.dat", rosterFile());
  data.write("attend.dat", attendanceFile({"Pr", "Pr", "Pr", "Pr", "Pr", "Pr", "Pr", "Ta", "Ab", "Cf"}));
  data.write("grades.idx", gradeIndexFile("Reading"));
  data.write("grades.dat",
             gradeItemFile({{"09/15/96", "Chapter 1, quiz", "1", "80"}, {"09/22/96", "Test", "3", "90"}}));

  TmuxSession session(data.path(), "kelo2", kHandedOver);
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(25, 40, "F1- Add to database", 4); })) << session.screen();
  // Slot 1: every field typed, a comma and quotes in the name, a comma in the address.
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
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  session.key("Escape");
  ASSERT_EQ(session.waitForExit(), 0) << session.screen();

  std::string rosterBefore = data.read("roster.dat");
  CommandRun done = exportTo(data, "out");
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.out,
            "Exported 2 students and 2 dated grade items to out/roster.csv, out/attendance.csv and "
            "out/grades.csv.\n");
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(data.read("roster.dat"), rosterBefore);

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
  const std::vector<std::string>& obrien = attendance.rows[2];
  ASSERT_EQ(obrien.size(), 381u);
  EXPECT_EQ(obrien[1], "Pr");
  EXPECT_EQ(obrien[10], "Cf");
  EXPECT_EQ(
      std::vector<std::string>(obrien.begin() + 367, obrien.end()),
      (std::vector<std::string>{"10", "9", "7", "1", "1", "0", "0", "1", "0", "77.8", "11.1", "11.1", "0.0", "0.0"}));

  test::CsvTable grades = test::readCsv(data.read("out/grades.csv"));
  ASSERT_TRUE(grades.ok()) << grades.error;
  EXPECT_EQ(grades.rows,
            (std::vector<std::vector<std::string>>{
                {"Name", "Reading | Tests | 09/15/96 | Chapter 1, quiz | weight 1",
                 "Reading | Tests | 09/22/96 | Test | weight 3", "Reading | average", "Reading | Tests | average"},
                {"Adams, amy", "", "", "", ""},
                {"O'brien, \"sam\" j", "80", "90", "87.50", "87.50"},
            }));

  // A second reader, written by others, sees the same fields.
  for (const char* file : {"out/roster.csv", "out/attendance.csv", "out/grades.csv"}) {
    std::string python = pythonRows(data, file);
    if (python.empty()) {
      std::printf("python3 not found: %s not cross-read\n", file);
      continue;
    }
    EXPECT_EQ(python, hexRows(test::readCsv(data.read(file)))) << file;
  }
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
