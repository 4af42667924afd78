// kelodb in a real terminal: the files it writes, and the hand-back to kelo.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// The two-digit years of the school year under way today: the one that began
// last September, or begins this September from July on.
std::pair<std::string, std::string> currentSchoolYearDigits() {
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // tm_mon counts from 0, hence the + 1. March 2025 gives 2024 and so "24" and "25"; July 2025
  // gives 2025 and so "25" and "26".
  int first = today.tm_year + 1900 - (today.tm_mon + 1 >= 7 ? 0 : 1);
  auto digits = [](int year) {
    char text[8];
    // Two digits with a leading zero, so the year 1999 gives "99" and the one after it "00".
    std::snprintf(text, sizeof text, "%02d", year % 100);
    return std::string(text);
  };
  return {digits(first), digits(first + 1)};
}

// Each file's size is asserted before its records are read, because substr throws when it starts
// past the end of a shorter file.
void expectNewFiles(const DataFolder& data, const std::string& firstDay, const std::string& lastDay) {
  std::string roster = data.read("roster.dat");
  ASSERT_EQ(roster.size(), 36u * 193u);
  EXPECT_EQ(roster.substr(0, 40), "Student  1" + std::string(30, ' '));
  EXPECT_EQ(roster.substr(35 * 193, 11), "Student  36");
  std::string attendance = data.read("attend.dat");
  // 366 records of 80 bytes: an eight-character date and 72 dashes. The count is the same for
  // 1996-97, which has only 365 days, and the last record still holds 08/31.
  ASSERT_EQ(attendance.size(), 366u * 80u);
  EXPECT_EQ(attendance.substr(0, 80), firstDay + std::string(72, '-'));
  EXPECT_EQ(attendance.substr(365 * 80, 8), lastDay);
  std::string index = data.read("grades.idx");
  ASSERT_EQ(index.size(), 40u * 38u);
  EXPECT_EQ(index.substr(39 * 38), "Category Ten   Miscellaneous   5851   ");
  std::string items = data.read("grades.dat");
  ASSERT_EQ(items.size(), 6000u * 271u);
  EXPECT_EQ(items.substr(0, 13), "XX/XX/XX-----");
  EXPECT_EQ(items.substr(6000 * 271 - 3), "1  ");
}

TEST(ResetEndToEnd, FirstUseCreatesTheFilesAndHandsBackToKelo) {
  DataFolder data;
  data.write("kelo.sta", "2\r\n");
  TmuxSession session(data.path(), "kelodb", kHandedOver);
  // kelodb's screen goes, and kelo's frame follows it.
  ASSERT_TRUE(session.waitUntil([&] {
    // Both halves are needed: the title in row 3 must be gone and kelo's frame drawn, so that the
    // files are read after kelodb has handed over.
    return session.row(3).find("Reset Databases") == std::string::npos && session.shows(1, 35, "Tallywick", 2);
  })) << session.screen();
  auto [first, next] = currentSchoolYearDigits();
  expectNewFiles(data, "09/01/" + first, "08/31/" + next);
  // tallywick.reset must not remain once the reset is complete.
  EXPECT_FALSE(data.exists("tallywick.reset"));
  EXPECT_EQ(data.read("kelo.sta"), "2\r\n");  // kelodb writes no run state
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

TEST(ResetEndToEnd, AskedResetWithAChosenSchoolYearKeepsABackup) {
  DataFolder data;
  data.write("kelo.sta", "1\r\n");
  // A roster of the right size filled with one letter, which cannot be mistaken for a new one when
  // the backup is compared.
  data.write("roster.dat", std::string(36 * 193, 'r'));
  TmuxSession session(data.path(), "kelodb", kHandedOver);
  ASSERT_TRUE(session.waitForText("Are you sure you wish to continue?")) << session.screen();
  EXPECT_TRUE(session.shows(3, 33, "Reset Databases", 3));
  EXPECT_TRUE(session.shows(24, 1, "ESC to return", 4));
  session.text("q");  // ignored
  session.text("Y");
  ASSERT_TRUE(session.waitForText("School year begins in September of (default = ")) << session.screen();
  EXPECT_TRUE(session.shows(12, 1, "School year begins in September of", 6));
  // A year typed in place of the default, so the dates expected below do not depend on the day the
  // test runs.
  session.text("1996");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("The old data files were kept in the folder backup-")) << session.screen();
  EXPECT_TRUE(session.shows(13, 1, "Working on the GRADES database.", 6));
  expectNewFiles(data, "09/01/96", "08/31/97");

  std::string line = session.row(15);
  // The name carries the time of the reset and is read off the screen. The pattern serves only for
  // its length, 7 + 8 + 1 + 6 = 22 characters.
  std::string folder = line.substr(line.find("backup-"), std::string("backup-YYYYMMDD-HHMMSS").size());
  EXPECT_EQ(data.read(folder + "/roster.dat"), std::string(36 * 193, 'r'));

  session.text("x");
  // Row 15 held the backup message, so its being empty shows that kelodb's screen has gone.
  ASSERT_TRUE(session.waitUntil([&] { return session.row(15).empty() && session.shows(1, 35, "Tallywick", 2); }))
      << session.screen();
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

TEST(ResetEndToEnd, DecliningWritesNothing) {
  DataFolder data;
  data.write("kelo.sta", "1\r\n");
  // A readable roster this time, since kelo opens on the same folder after the refusal.
  std::string roster = rosterFile({"Adams, Zoe"});
  data.write("roster.dat", roster);
  TmuxSession session(data.path(), "kelodb", kHandedOver);
  ASSERT_TRUE(session.waitForText("Are you sure you wish to continue?")) << session.screen();
  session.text("n");
  // Back on kelo's main menu, with the roster as it was.
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  EXPECT_EQ(data.read("roster.dat"), roster);
  // attend.dat was missing from the start, and declining must not create it either.
  EXPECT_FALSE(data.exists("attend.dat"));
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

}  // namespace
}  // namespace tw::e2e
