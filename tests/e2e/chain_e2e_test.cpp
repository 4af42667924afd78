// The programs handing over to one another in a real terminal, as a teacher
// meets them: the first use from an empty folder, and adding students.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// Nothing is on file at the start, so kelo asks for a new password twice and then offers to create
// the databases. Each key is sent once the screen that reads it is up, and the new files are
// checked while the main menu is still showing.
TEST(ChainEndToEnd, FirstUseFromAnEmptyFolderToTheMainMenu) {
  DataFolder data;
  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitForText("New access password")) << session.screen();
  session.text("Tally1");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("Type it again")) << session.screen();
  session.text("Tally1");
  session.key("Enter");
  ASSERT_TRUE(session.waitUntil([&] {
    return session.shows(12, 1, "The databases have not been created.  Press any key to create them.", 4);
  })) << session.screen();
  session.text("x");
  // kelodb builds the files without a question and hands back to kelo's main menu.
  ASSERT_TRUE(session.waitForText("ESC - Exit Program", std::chrono::seconds(10))) << session.screen();
  EXPECT_TRUE(session.shows(6, 29, "F1 - Roster Maintenance", 3));
  EXPECT_EQ(data.read("roster.dat"), rosterFile());
  EXPECT_EQ(data.read("attend.dat").size(), 366u * 80u);
  EXPECT_EQ(data.read("grades.idx").size(), 40u * 38u);
  // An item is 8 bytes of date, 36 grades of 5, 80 of comment and 3 of weight: 271.
  EXPECT_EQ(data.read("grades.dat").size(), 6000u * 271u);
  EXPECT_EQ(data.read("kelo.sta"), "2\r\n");
  // In the older layout the password starts at byte 6, after LPT1, its end byte and the end byte
  // of an empty string. Those six characters, each ten below its code (T, 84, becomes J, 74), must
  // not turn up.
  EXPECT_EQ(data.read("setup.kel").find(setupFileHolding("Tally1").substr(6, 6)), std::string::npos)
      << "the password is never stored as typed";

  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  EXPECT_EQ(data.read("kelo.sta"), "0\r\n");
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

TEST(ChainEndToEnd, StudentsAddedInKelo2ComeBackSortedOnRosterMaintenance) {
  DataFolder data;
  // A password on file makes kelo ask for it rather than for a new one, and with this roster the
  // main menu follows without the creation notice.
  data.write("setup.kel", setupFileHolding("Tally1"));
  data.write("roster.dat", rosterFile());
  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitForText("Enter access password:")) << session.screen();
  session.text("Tally1");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("F2 - Add a Student")) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitForText("F1- Add to database")) << session.screen();
  for (const char* name : {"smith, john", "adams, amy"}) {
    session.key("BSpace");  // the placeholder goes in one press
    session.text(name);
    session.key("F1");
  }
  // The names are typed without a wait between them, so this count shows that both were added
  // before Escape leaves the form.
  ASSERT_TRUE(session.waitForText("There are currently  2 students")) << session.screen();
  session.key("Escape");
  // The same words are on the main menu at row 6, so the place tells the screens apart.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(3, 31, "Roster Maintenance", 3); })) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "There are currently  2 students listed on this class roster.", 6));
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, amy ", 0, 7); })) << session.screen();
  EXPECT_TRUE(session.shows(6, 40, "Smith, john ", 7));
  // Slots in the order added; the list in name order.
  std::string roster = data.read("roster.dat");
  EXPECT_EQ(roster.substr(0, 11), "Smith, john");
  // Slot 2 starts at byte 193, one slot width in.
  EXPECT_EQ(roster.substr(193, 10), "Adams, amy");

  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(7, 29, "F1 - Display Roster", 3); })) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

}  // namespace
}  // namespace tw::e2e
