// The attendance register in a real terminal, with today's date pinned to
// 10 March 2027 (on the second date page): a whole-day holiday and one
// student's absence set through the update screens, then read back on the
// display page and in the year summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/data_files.h"
#include "tests/e2e/screen_steps.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// "attend.dat" for the school year 2026-27: 366 records of the date and 36 times "--".
std::string attendanceFile() {
  const int months[12][2] = {{9, 30}, {10, 31}, {11, 30}, {12, 31}, {1, 31}, {2, 29},
                             {3, 31}, {4, 30},  {5, 31},  {6, 30},  {7, 31}, {8, 31}};
  std::string bytes;
  for (const auto& [month, days] : months) {
    for (int day = 1; day <= days; ++day) {
      char date[32];
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, month >= 9 ? 26 : 27);
      bytes += date + std::string(72, '-');
    }
  }
  return bytes;
}

std::string dayRecord(const std::string& file, int record) { return file.substr((record - 1) * 80u, 80); }

// The environment that makes the program's today 10 March 2027, inside a hand-over chain.
std::vector<std::string> todayIsTenthOfMarch2027() {
  std::vector<std::string> environment = kHandedOver;
  for (const std::string& entry : todayIs(2027, 3, 10)) environment.push_back(entry);
  return environment;
}

TEST(AttendanceEndToEnd, AHolidayAndAnAbsenceSetThenReadBackOnTheDisplayAndInTheSummary) {
  ASSERT_NE(fakeTimeLibrary(), "") << "the faketime package is needed (apt-get install faketime)";
  DataFolder data;
  data.write("kelo.sta", "1\r\n");  // back from another program: straight to the main menu
  // Smith is in roster slot 1 but listed second.
  data.write("roster.dat", rosterFile({"Smith, John", "Adams, Amy"}));
  data.write("attend.dat", attendanceFile());
  TmuxSession session(data.path(), "kelo", todayIsTenthOfMarch2027());
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  ASSERT_TRUE(session.shows(2, 35, "03-10-2027", 7)) << session.screen();

  session.key("F2");
  ASSERT_TRUE(session.waitForText("F2 - Update Attendance Records")) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "There are currently  2 students listed on this class roster.", 6));
  session.key("F2");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "09/01/26", 0, 7); })) << session.screen();
  session.key("F7");
  // Today, record 192, is selected on page 2.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(11, 71, "03/10/27", 0, 7); })) << session.screen();
  session.text("h");
  ASSERT_TRUE(session.waitUntil([&] { return dayRecord(data.read("attend.dat"), 192).substr(8, 6) == "HoHo--"; }))
      << dayRecord(data.read("attend.dat"), 192);

  // The next day, Smith (second in the list) absent.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(11, 71, "03/10/27", 0, 7); })) << session.screen();
  session.key("Right");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(12, 1, "03/11/27", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Date selected = 03/11/27")) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "Adams, Amy ", 0, 7));
  session.key("Right");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 40, "Smith, John ", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Enter appropriate code:")) << session.screen();
  EXPECT_TRUE(session.shows(4, 16, "Smith, John ", 3));
  session.text("a");
  // Back on the date page with the date just used still selected.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(12, 1, "03/11/27", 0, 7); })) << session.screen();
  const std::string file = data.read("attend.dat");
  EXPECT_EQ(dayRecord(file, 192), "03/10/27HoHo" + std::string(68, '-'));
  EXPECT_EQ(dayRecord(file, 193), "03/11/27Ab" + std::string(70, '-'));
  std::string expected = attendanceFile();
  expected.replace(191 * 80 + 8, 4, "HoHo");
  expected.replace(192 * 80 + 8, 2, "Ab");
  EXPECT_EQ(file, expected) << "nothing else changed";

  // Smith's year on display page 3, then the summary.
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F1 - Display Attendance Records")) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy ", 0, 7); })) << session.screen();
  session.key("Right");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 40, "Smith, John ", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Student name = Smith, John")) << session.screen();
  session.keys({"F7", "F7"});
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 1, "03/09/27 ", 7); })) << session.screen();
  EXPECT_TRUE(session.shows(5, 15, "03/10/27 ", 7));
  EXPECT_TRUE(session.shows(5, 24, "Ho", 2));
  EXPECT_TRUE(session.shows(5, 30, "03/11/27 ", 7));
  EXPECT_TRUE(session.shows(5, 39, "Ab", 2));

  session.key("F2");
  ASSERT_TRUE(session.waitForText("Total days =====")) << session.screen();
  EXPECT_EQ(session.row(6).substr(0, 20), "Total days =====   2");
  EXPECT_EQ(session.row(7).substr(0, 20), "Student days ===   1");
  EXPECT_EQ(session.row(10).substr(0, 29), "Days absent ====   1 (100.0%)");
  EXPECT_EQ(session.row(14).substr(0, 20), "Holidays =======   1");
  // The March column, at column 54.
  EXPECT_TRUE(session.shows(5, 54, "Mar", 7));
  EXPECT_TRUE(session.shows(6, 54, "  2", 7));
  EXPECT_TRUE(session.shows(10, 54, "  1", 7));
  EXPECT_TRUE(session.shows(14, 54, "  1", 7));

  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 1, "03/09/27 ", 7); })) << "back on page 3\n"
                                                                                      << session.screen();
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitForText("Cursor keys to select")) << session.screen();
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitForText("F1 - Display Attendance Records")) << session.screen();
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

TEST(AttendanceEndToEnd, EscAndTheNextKeyInOneWriteAreBothTaken) {
  DataFolder data;
  data.write("kelo.sta", "1\r\n");
  data.write("roster.dat", rosterFile({"Smith, John"}));
  data.write("attend.dat", attendanceFile());
  TmuxSession session(data.path(), "kelo", kHandedOver);
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitForText("F2 - Update Attendance Records")) << session.screen();
  // ESC back to the main menu, F1 there into roster maintenance.
  session.keysAtOnce({"Escape", "F1"});
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(3, 31, "Roster Maintenance", 3); })) << session.screen();
  // ESC to the main menu, ESC there ends the program.
  session.keysAtOnce({"Escape", "Escape"});
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

}  // namespace
}  // namespace tw::e2e
