// kelo2 in a real terminal, started as kelo's roster maintenance starts it
// (run state 3, inside a hand-over): two students typed in and written to the
// first two slots, then ESC starts kelo.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

constexpr size_t kSlotLength = 193;
constexpr int kSlots = 36;

std::string slot(const std::string& roster, int n) {
  return roster.substr(static_cast<size_t>(n - 1) * kSlotLength, kSlotLength);
}

TEST(RosterEndToEnd, AddTwoStudentsInKelo2ThenEscStartsKelo) {
  DataFolder data;
  data.write("kelo.sta", "3\r\n");
  data.write("roster.dat", rosterFile());
  TmuxSession session(data.path(), "kelo2", {"TALLYWICK_HANDOVER=tty:"});
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(25, 40, "F1- Add to database", 4); })) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "There are currently  0 students listed on this class roster.", 6));
  EXPECT_TRUE(session.shows(7, 31, "Student", 0, 7));

  session.key("BSpace");
  session.text("lee, ann");
  session.key("Down");
  session.key("BSpace");
  session.text("1/15/85");
  session.key("F1");
  ASSERT_TRUE(session.waitForText("There are currently  1 students")) << session.screen();
  session.key("BSpace");
  session.text("adams; bo");  // the semicolon is not taken
  session.key("F1");
  ASSERT_TRUE(session.waitForText("There are currently  2 students")) << session.screen();
  EXPECT_TRUE(session.shows(7, 31, "Student", 0, 7)) << "the form starts again\n" << session.screen();

  session.key("Escape");
  // kelo draws its frame: the product title, which kelo2 never shows.
  EXPECT_TRUE(session.waitUntil([&] { return session.shows(1, 35, "Tallywick", 2); })) << session.screen();

  std::string roster = data.read("roster.dat");
  ASSERT_EQ(roster.size(), kSlots * kSlotLength);
  // The fields left showing their placeholders hold nothing.
  EXPECT_EQ(slot(roster, 1), padded("Lee, ann", 40) + "01/15/85" + padded("", 1 + 40 + 40 + 10 + 14 + 40));
  EXPECT_EQ(slot(roster, 2).substr(0, 48), padded("Adams bo", 40) + padded("", 8));
  EXPECT_EQ(roster.substr(2 * kSlotLength), rosterFile().substr(2 * kSlotLength));
  EXPECT_EQ(data.read("kelo.sta"), "3\r\n") << "kelo2 writes no run state";
}

}  // namespace
}  // namespace tw::e2e
