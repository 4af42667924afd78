// What a teacher (or someone at the teacher's desk) might do that the
// programs are not meant for: a second program in the same folder, a
// run-state file set by hand, a window resized in the middle of a form, a
// disk quota (a file size limit) reached.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"

namespace tw::e2e {
namespace {

// The first session stays alive on the main menu while the four programs are started one after
// another beside it. The first is then driven through a hand-over and back, so the test shows both
// that newcomers are refused and that refusing them left the running chain unharmed.
TEST(Misuse, ASecondProgramInTheSameFolderIsRefusedAndTheFirstGoesOn) {
  DataFolder data;
  writeBuiltDataFiles(data);
  TmuxSession first(data.path(), "kelo");
  // Logging in first means the first kelo is past its start, lock included, before a rival is
  // launched; without the wait the two would race for the folder.
  ASSERT_TRUE(logIn(first)) << first.screen();
  // Whatever is removed from the folder, the lock is on the folder itself.
  std::filesystem::remove(data.file("tallywick.lock"));
  Tally tally("second program");
  for (const char* program : {"kelo", "kelo1", "kelo2", "kelodb"}) {
    SCOPED_TRACE(program);
    tally.begin();
    TmuxSession second(data.path(), program);
    EXPECT_EQ(second.waitForExit(), 1) << second.screen();
    // The text is looked for after the exit, so the refusal has to stay readable on the shell's
    // screen once the program is gone.
    EXPECT_TRUE(second.waitForText("Tallywick is already running in this folder.")) << second.screen();
    EXPECT_EQ(second.sttyBefore(), second.sttyAfter());
    tally.end();
  }
  // The first keeps its lock across its hand-overs.
  first.key("F3");
  // Seeing the grade program's screen proves the hand-over has happened. Without this wait the
  // next check could run while kelo is still in charge and say nothing about kelo1.
  ASSERT_TRUE(first.waitForText("ESC to return")) << first.screen();
  {
    TmuxSession second(data.path(), "kelo");
    EXPECT_EQ(second.waitForExit(), 1) << "refused while kelo1 runs: " << second.screen();
  }
  // Two presses with a wait between: the first leaves the grade program, the second must reach the
  // main menu, where it ends the chain with status 0.
  first.key("Escape");
  ASSERT_TRUE(first.waitForText("ESC - Exit Program")) << first.screen();
  first.key("Escape");
  EXPECT_EQ(first.waitForExit(), 0) << first.screen();
  EXPECT_EQ(first.sttyBefore(), first.sttyAfter());
}

// Two states times four programs give eight runs, each in a fresh folder. The sessions are started
// without kHandedOver, so the number in kelo.sta must not open a screen behind the password.
TEST(Misuse, ARunStateSetByHandEndsAtThePasswordWhicheverProgramIsStarted) {
  Tally tally("forged run state");
  for (const char* state : {"1\r\n", "2\r\n"}) {
    for (const char* program : {"kelo", "kelo1", "kelo2", "kelodb"}) {
      // state[0] is the digit alone, so the trace reads "kelo1 with run state 2" without the line
      // ending.
      SCOPED_TRACE(std::string(program) + " with run state " + state[0]);
      tally.begin();
      DataFolder data;
      writeBuiltDataFiles(data);
      data.write("kelo.sta", state);
      // Taken after kelo.sta is written, and compared whole at the end: the forged "1" or "2" must
      // still be there, since ending at the password writes nothing.
      const auto before = folderPicture(data.path());
      TmuxSession session(data.path(), program);
      EXPECT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
      session.text("x");
      EXPECT_TRUE(session.waitForText("Enter access password:")) << session.screen();
      session.key("Escape");
      EXPECT_EQ(session.waitForExit(), 0) << session.screen();
      EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
      EXPECT_EQ(folderPicture(data.path()), before) << "nothing reset, nothing written";
      tally.end();
    }
  }
}

TEST(Misuse, AResizeInTheMiddleOfAFormKeepsWhatWasTyped) {
  DataFolder data;
  writeBuiltDataFiles(data);
  // Together with kHandedOver, state 3 brings kelo2 straight to its add form with no password
  // asked.
  data.write("kelo.sta", "3\r\n");
  TmuxSession session(data.path(), "kelo2", kHandedOver);
  ASSERT_TRUE(session.waitForText("F1- Add to database")) << session.screen();
  session.key("BSpace");
  session.text("Cole, D");
  // The typed text must be on the screen before the window shrinks; keys still on their way would
  // otherwise arrive while input is being dropped, as "zzz" is below.
  ASSERT_TRUE(session.waitForText("Cole, D")) << session.screen();
  session.resize(60, 20);
  EXPECT_TRUE(session.waitForText("Please make this window at least 80 x 25.")) << session.screen();
  session.text("zzz");  // unseen by the teacher: not taken
  session.resize(80, 25);
  ASSERT_TRUE(session.waitForText("F1- Add to database")) << session.screen();
  // Completes "Cole, D" to "Cole, Di", which shows that the typing position survived as well as
  // the text. Had "zzz" been taken, the name would be "Cole, Dzzzi".
  session.text("i");
  session.key("F1");
  EXPECT_TRUE(session.waitForText("There are currently  1 students listed")) << session.screen();
  std::string roster = data.read("roster.dat");
  // Eight characters of name and one blank of padding: the ninth byte proves that nothing follows
  // the name.
  EXPECT_EQ(roster.substr(0, 9), "Cole, Di ");
  ::kill(session.programPid(), SIGTERM);
  EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

// With a file size limit below the files' sizes a write past it fails
// (EFBIG) rather than killing the program: the usual message shows.
TEST(Misuse, AFileSizeLimitGivesTheNotSavedMessagesRatherThanAKill) {
  Tally tally("file size limit");
  {
    SCOPED_TRACE("a student add in kelo2");
    tally.begin();
    DataFolder data;
    writeBuiltDataFiles(data);
    // Five names fill slots 1 to 5, so the next student goes to slot 6, which starts at byte 5 *
    // 193 = 965.
    data.write("roster.dat", rosterFile({"Adams, Zoe", "Baker, Al", "Cole, Di", "Dunn, Ed", "Eng, Flo"}));
    data.write("kelo.sta", "3\r\n");
    const auto before = folderPicture(data.path());
    // The limit holds for the program started through the script, not for this test, which writes
    // its larger data files itself.
    Script start("ulimit -f 1", "kelo2");  // 512 bytes: slot 6 lies past it
    TmuxSession session(data.path(), start.path(), kHandedOver);
    ASSERT_TRUE(session.waitForText("F1- Add to database")) << session.screen();
    session.key("BSpace");
    session.text("Fry, Gus");
    session.key("F1");
    EXPECT_TRUE(session.waitForText("Not added. Cannot write roster.dat: File too large.")) << session.screen();
    EXPECT_EQ(folderPicture(data.path()), before);
    ::kill(session.programPid(), SIGTERM);
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
    EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
    tally.end();
  }
  {
    SCOPED_TRACE("a reset in kelodb");
    tally.begin();
    DataFolder data;
    writeBuiltDataFiles(data);
    // Four units of 512 bytes are 2048: the three bytes of a run state still fit, so the hand-over
    // to kelodb works, but a full roster of 36 * 193 = 6948 bytes does not.
    Script start("ulimit -f 4", "kelo");
    TmuxSession session(data.path(), start.path());
    ASSERT_TRUE(logIn(session)) << session.screen();
    const auto before = folderPicture(data.path());
    session.key("F4");
    ASSERT_TRUE(session.waitForText("Are you sure you wish to continue?")) << session.screen();
    session.text("y");
    session.key("Enter");
    EXPECT_TRUE(session.waitForText("The databases were not reset: every data file is as it was.")) << session.screen();
    EXPECT_TRUE(session.waitForText("File too large")) << session.screen();
    auto after = folderPicture(data.path());
    // The hand-over may rewrite the run state, so it is left out on both sides; the other files
    // must match byte for byte.
    after.erase("kelo.sta");
    auto expected = before;
    expected.erase("kelo.sta");
    EXPECT_EQ(after, expected);
    ::kill(session.programPid(), SIGTERM);
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
    EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
    tally.end();
  }
}

}  // namespace
}  // namespace tw::e2e

namespace tw::e2e {
namespace {

// Last year's records on an archive: the files and the folder may only be
// read (as root, the program runs as the user nobody, for whom that holds).
TEST(ReadOnlyFolderEndToEnd, TheRecordsAreShownAndEachChangeIsRefusedWithItsMessage) {
  AsAnotherUser user;
  // Root is not held back by permission bits, so where no other user can be used the test is
  // skipped rather than failed.
  if (!user.skipReason().empty()) GTEST_SKIP() << user.skipReason();
  DataFolder data;
  writeBuiltDataFiles(data);
  data.write("roster.dat", rosterFile({"Adams, Zoe", "Baker, Al"}));
  // Read-only files stop writes in place; the folder without write permission, set next, also
  // stops files being created, renamed or removed. Its execute bits stay, as files inside cannot
  // be opened without them.
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  std::filesystem::permissions(data.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
  const auto before = folderPicture(data.path());
  Script start("", "kelo", user.through(), user.programFolder());
  TmuxSession session(data.path(), start.path());
  ASSERT_TRUE(logIn(session)) << session.screen();
  EXPECT_TRUE(session.waitForText("Changes cannot be saved in this folder: it is read-only.")) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitForText("F2 - Update Attendance Records")) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitForText("Global set codes:")) << session.screen();
  session.text("X");
  EXPECT_TRUE(session.waitForText("Not saved. Cannot write attend.dat: changes cannot be saved in this folder"))
      << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F2 - Update Attendance Records")) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  // The wait above makes sure this is the main menu again, the screen that carried the notice
  // after the login.
  EXPECT_EQ(session.screen().find("Changes cannot be saved"), std::string::npos) << "said once";
  // The grade book can be read too: the run state goes with the hand-over.
  session.key("F3");
  ASSERT_TRUE(session.waitForText("F2 - Display Grade Reports")) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitForText("F1 - Summary Report by Category")) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Average Grade")) << session.screen();
  // Each Escape goes back one screen and is waited for before the next: report, report menu, grade
  // menu, main menu. The last step crosses from the grade program to kelo.
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F1 - Summary Report by Category")) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F2 - Display Grade Reports")) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << "back on the main menu, no password\n" << session.screen();
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
  // Here kelo.sta is not left out of the comparison: even the hand-overs must leave no trace in
  // the folder.
  EXPECT_EQ(folderPicture(data.path()), before);
}

}  // namespace
}  // namespace tw::e2e
