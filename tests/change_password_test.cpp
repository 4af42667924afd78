// The Change Password/Printer screen: its frame, the right and the wrong
// paths, ESC at each prompt, and a save that fails.
#include "main/change_password.h"

#include <gtest/gtest.h>

#include "common/screens/screen.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

// Drives the password screen with typed keys against a setup file in a test folder, then checks
// the terminal, the file and the strings in memory. SetUp writes the encoded strings and keeps the
// file's bytes, so a test can prove that nothing was saved by comparing them again. The screen
// works on the fixture's own strings, which must change together with the file or not at all. Keys
// are queued before the run, which ends when the screen returns or waits for a key that isn't
// there.
class ChangePassword : public ::testing::Test, protected test::ScreenBench {
 protected:
  // The third string is the access password, held as a hash; the other four must come through a
  // password change untouched.
  SetupFile setup{{"LPT1", "Epson", *hashPassword("Old1234"), "80", "x"}};
  std::string fileBefore;

  void SetUp() override {
    folder.write(kSetupFile, encodeSetup(setup));
    fileBefore = folder.read(kSetupFile);
  }
  // Runs the screen; true when it returned (rather than waiting for a key).
  bool runScreen(Platform& platform) {
    return test::runUntilIdle([&] { changePasswordScreen(platform, setup); });
  }
  bool runScreen() { return runScreen(p); }
};

TEST_F(ChangePassword, FrameAndFirstPrompt) {
  EXPECT_FALSE(runScreen());
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", colour::Green));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", colour::White));
  EXPECT_TRUE(term.shows(3, 28, "Change Password/Printer", colour::Cyan));
  EXPECT_TRUE(term.shows(24, 1, "ESC to return                 ", colour::Red));
  EXPECT_TRUE(term.shows(5, 1, "Current access password: ", colour::Brown));
}

TEST_F(ChangePassword, TheRightPasswordAndANewOneTwiceSaveItsHashAndKeepTheOtherStrings) {
  // Three characters are one short of the minimum of 4, so the prompt for the new password takes
  // New5678 next.
  term.type("Old1234").enter().type("abc").enter();  // too short: asked again
  term.type("New5678").enter().type("New5678").enter();
  EXPECT_FALSE(runScreen());
  EXPECT_TRUE(term.shows(12, 1, "The access password has been changed.", colour::Brown)) << term.dump();
  EXPECT_EQ(term.line(23), "") << "the saving line is gone once the file is written";
  for (int row = 5; row <= 8; ++row) EXPECT_EQ(term.line(row).find("5678"), std::string::npos) << "typed unseen";

  // Reading the file again proves what was written, not just what the screen holds in memory.
  LoadedSetup loaded = loadSetupFile(realFileSystem());
  ASSERT_EQ(loaded.outcome, SetupLoad::Loaded);
  EXPECT_TRUE(passwordMatches(loaded.setup.accessPassword(), "New5678"));
  EXPECT_FALSE(passwordMatches(loaded.setup.accessPassword(), "Old1234"));
  EXPECT_EQ(loaded.setup.strings[0], "LPT1");
  EXPECT_EQ(loaded.setup.strings[1], "Epson");
  EXPECT_EQ(loaded.setup.strings[3], "80");
  EXPECT_EQ(loaded.setup.strings[4], "x");
  EXPECT_EQ(setup, loaded.setup) << "the strings in memory are the ones saved";
}

TEST_F(ChangePassword, AWrongLengthSaysSoAndAsksAgain) {
  // Eleven characters, one over the limit of 10.
  term.type("Old1234").enter().type("12345678901").enter();
  EXPECT_FALSE(runScreen());
  EXPECT_TRUE(term.shows(12, 1, "The password must be 4 to 10 printable characters long.", colour::Brown));
  EXPECT_EQ(folder.read(kSetupFile), fileBefore);
}

TEST_F(ChangePassword, ARefusedNewPasswordIsToldUntilTheNextOneIsTyped) {
  // The second run presses Enter on an empty line after the refusal of abc. That is refused too,
  // and New5678 must still clear row 12.
  for (const char* keys : {"Old1234\rabc\rNew5678\r", "Old1234\rabc\r\rNew5678\r"}) {
    auto fresh = freshScreen();
    fresh.term.type(keys);
    EXPECT_FALSE(runScreen(fresh.p));
    EXPECT_TRUE(fresh.term.shows(8, 1, "Type the new password again: ", colour::Brown)) << keys << "\n"
                                                                                        << fresh.term.dump();
    EXPECT_EQ(fresh.term.line(12), "") << keys;
  }
}

TEST_F(ChangePassword, TheNewPasswordIsSavedUnderTheSavingLine) {
  // The crash comes at the first changing call and stops the screen in mid-save, so the terminal
  // can be examined as it stood then.
  faulty.crashAt(1);
  term.type("Old1234\rNew5678\rNew5678\r");
  EXPECT_THROW(runScreen(), test::SimulatedCrash);
  EXPECT_NE(faulty.log().at(0).find(kSetupFile), std::string::npos) << faulty.log().at(0);
  EXPECT_TRUE(term.shows(23, 1, "Saving data. Please wait.....", colour::Brown)) << term.dump();
  // Black on black: text echoed during the save would not be seen.
  EXPECT_EQ(term.foreground(), colour::Black);
  EXPECT_EQ(term.background(), colour::Black);
}

TEST_F(ChangePassword, AWrongCurrentPasswordOrAMismatchSaysSoAndSavesNothing) {
  struct Case {
    std::string keys;
    std::string message;
  } cases[] = {
      {"old1234\r", "Password incorrect. Nothing was changed."},
      {"\r", "Password incorrect. Nothing was changed."},
      {"Old1234\rNew5678\rNew567\r", "The two new passwords differ. Nothing was changed."},
  };
  const SetupFile before = setup;
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.type(c.keys);
    EXPECT_FALSE(runScreen(fresh.p));
    EXPECT_TRUE(fresh.term.shows(12, 1, c.message, colour::Brown)) << c.keys << "\n" << fresh.term.dump();
    EXPECT_TRUE(fresh.term.shows(14, 1, "Press any key to return to the main menu.", colour::Brown));
    EXPECT_EQ(folder.read(kSetupFile), fileBefore);
    EXPECT_EQ(setup, before);
  }
}

TEST_F(ChangePassword, AnyKeyAfterTheOutcomeReturns) {
  term.type("wrong\r").type("k");
  EXPECT_TRUE(runScreen());
  // The k was consumed by the wait after the message, not left over for the menu.
  EXPECT_EQ(term.keysLeft(), 0u);
}

TEST_F(ChangePassword, EscAtAnyPromptReturnsAtOnceWithNothingSaved) {
  // ESC is tried at the current password, the new one, the new one asked again after a refusal,
  // and the repeat.
  for (const char* keys : {"\x1b", "Old1234\r\x1b", "Old1234\rabc\r\x1b", "Old1234\rNew5678\r\x1b"}) {
    auto fresh = freshScreen();
    fresh.term.type(keys);
    EXPECT_TRUE(runScreen(fresh.p)) << keys;
    EXPECT_EQ(folder.read(kSetupFile), fileBefore) << keys;
  }
}

TEST_F(ChangePassword, AnOlderPlainPasswordIsCheckedAsItStands) {
  // Changed in memory only: the file still holds the hash of Old1234, so this passes only if the
  // screen checks the strings it is given.
  setup.accessPassword() = "plainpw";
  term.type("plainpw\rNew5678\rNew5678\r");
  EXPECT_FALSE(runScreen());
  EXPECT_TRUE(term.shows(12, 1, "The access password has been changed.", colour::Brown)) << term.dump();
  EXPECT_TRUE(passwordMatches(loadSetupFile(realFileSystem()).setup.accessPassword(), "New5678"));
}

TEST_F(ChangePassword, ASaveThatFailsIsShownAndTheOldPasswordStays) {
  faulty.failAt(1, ENOSPC);
  const SetupFile before = setup;
  term.type("Old1234\rNew5678\rNew5678\r");
  EXPECT_FALSE(runScreen());
  EXPECT_TRUE(faulty.faultHappened());
  EXPECT_NE(term.line(12).find("setup.kel: No space left on device"), std::string::npos) << term.dump();
  EXPECT_EQ(term.line(12).find("has been changed"), std::string::npos);
  EXPECT_EQ(folder.read(kSetupFile), fileBefore);
  // The new hash must not stay in memory when the write fails, or memory and file would disagree
  // about the password.
  EXPECT_EQ(setup, before);
}

}  // namespace
}  // namespace tw
