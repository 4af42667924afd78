// kelo in a real terminal: a fresh start with a known setup file, the
// password, the main menu, and ESC leaving run state 0 so that the next
// start asks again.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// A failed ASSERT in here returns from this helper only, so the calling test goes on to its own
// next wait.
void passSplashAndPassword(TmuxSession& session, const std::string& password) {
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  ASSERT_TRUE(session.shows(9, 35, "Tallywick", 2)) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 1, "Enter access password:", 6); })) << session.screen();
  session.text(password);
  // The whole row is compared, so an echo of the password, or of stars in its place, would make
  // the row longer than the prompt and fail.
  EXPECT_EQ(session.row(5), "Enter access password:") << "the password is typed unseen";
  session.key("Enter");
}

TEST(MainProgramEndToEnd, PasswordThenEscLeavesRunStateZeroAndTheNextStartAsksAgain) {
  DataFolder data;
  data.write("setup.kel", setupFileHolding("Tally1"));
  data.write("roster.dat", rosterFile());
  {
    TmuxSession session(data.path(), "kelo");
    passSplashAndPassword(session, "Tally1");
    ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 29, "F1 - Roster Maintenance", 3); }))
        << session.screen();
    EXPECT_TRUE(session.shows(12, 29, "ESC - Exit Program", 3));
    session.key("Escape");
    EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  }
  // Read after waitForExit, once kelo has ended and can write no more.
  EXPECT_EQ(data.read("kelo.sta"), "0\r\n");
  // The password is no longer kept as typed.
  EXPECT_EQ(data.read("setup.kel").find(setupFileHolding("Tally1").substr(6, 6)), std::string::npos);

  // The folder is the one the first run left, so this sign-in also shows that the rewritten
  // setup.kel still accepts the same password.
  TmuxSession again(data.path(), "kelo");
  passSplashAndPassword(again, "Tally1");
  ASSERT_TRUE(again.waitUntil([&] { return again.shows(6, 29, "F1 - Roster Maintenance", 3); })) << again.screen();
  again.key("Escape");
  EXPECT_EQ(again.waitForExit(), 0) << again.screen();
  EXPECT_EQ(data.read("kelo.sta"), "0\r\n");
}

TEST(MainProgramEndToEnd, AWrongPasswordBlinksRedAndEndsTheProgram) {
  DataFolder data;
  data.write("setup.kel", setupFileHolding("Tally1"));
  data.write("roster.dat", rosterFile());
  TmuxSession session(data.path(), "kelo");
  // Only the case of the first letter differs from Tally1, so this passes only if the comparison
  // heeds case.
  passSplashAndPassword(session, "tally1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(12, 1, "Password incorrect. Access denied.", 20); }))
      << session.screen();
  EXPECT_TRUE(session.shows(24, 1, "Hit any key to exit.", 6));
  session.text("k");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  // The folder had no kelo.sta to begin with, and a refused sign-in must not create one; the exit
  // code is 0 all the same.
  EXPECT_FALSE(data.exists("kelo.sta"));
}

}  // namespace
}  // namespace tw::e2e
