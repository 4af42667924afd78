// kelo from start to end on the in-memory terminal: the splash screen, the
// password (and the first choice of one), the missing-databases notice, the
// main menu and its keys, and the hand-overs with the run state they leave.
#include "main/main_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/records/attendance.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "common/records/setup.h"
#include "common/screens/screen.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

using test::HandedOver;

// kFresh begins at the splash screen and goes on to the password; kBack skips both and comes
// straight to the main menu, or to the missing-databases notice.
constexpr RunState kFresh = RunState::FreshStart;
constexpr RunState kBack = RunState::FromMainMenu;

// The bench gives each test a terminal, a folder for the data files and a launcher that records
// hand-overs. run() plays on the fixture's own terminal. freshScreen() gives a new terminal and
// platform on the same folder and launcher, so files written by one run are there for the next.
class MainProgram : public ::testing::Test, protected test::ScreenBench {
 protected:
  // Three outcomes can be told apart: waiting for a key leaves all three fields as they begin; a
  // return sets ended and status; a hand-over sets ended and handedTo and leaves status empty.
  struct Run {
    bool ended = false;         // the program ended or handed over (not left waiting for a key)
    std::optional<int> status;  // what runMainProgram gave, when it returned
    std::string handedTo;       // the program started, when it handed over
  };
  // Type the keys before calling this: the program runs until it returns, hands over, or wants a
  // key when none is left. Any exception other than HandedOver passes through to the test, which
  // the simulated crash relies on.
  Run run(RunState state) {
    Run r;
    try {
      // A hand-over leaves this line by an exception, so neither ended nor status is assigned here
      // and the catch block has to set ended itself.
      r.ended = test::runUntilIdle([&] { r.status = runMainProgram(p, state); });
    } catch (const HandedOver& h) {
      r.ended = true;
      r.handedTo = h.program;
    }
    return r;
  }

  void writeSetup(const SetupFile& setup) { folder.write(kSetupFile, encodeSetup(setup)); }
  // The access password is the third of the five setup strings. The hash is taken without a check,
  // so hashing has to succeed for the tests to mean anything.
  void writeHashedPassword(const std::string& password) {
    writeSetup(SetupFile{{"", "", *hashPassword(password), "", ""}});
  }
  // Writes all the roster slots, the first ones named in the order given and the rest empty.
  // extraBytes then makes the file too long or too short: -1 drops the last byte, 1 adds a blank,
  // 0 leaves a roster of the right size.
  void writeRoster(const std::vector<std::string>& names = {}, int extraBytes = 0) {
    std::string bytes;
    for (int slot = 1; slot <= kRosterSlots; ++slot) {
      RosterRecord record = RosterRecord::emptySlot(slot);
      // Slots count from 1 and names from 0, so slot 1 takes names[0]. The name is fitted to its
      // 40 columns to keep the record's length unchanged.
      if (slot <= static_cast<int>(names.size())) record.studentName = fitToWidth(names[slot - 1], 40);
      bytes += record.toBytes();
    }
    // The negation comes before the cast: -1 becomes 1 byte to drop, where casting -1 itself to
    // size_t would give a huge number.
    if (extraBytes < 0) bytes.resize(bytes.size() - static_cast<size_t>(-extraBytes));
    bytes += std::string(static_cast<size_t>(extraBytes > 0 ? extraBytes : 0), ' ');
    folder.write(kRosterFile, bytes);
  }
  // The default is a file of exactly the right size, filled with dashes. A size below 0 must not
  // be passed, as the cast would turn it into an enormous length.
  void writeAttendance(long long size = kAttendanceDays * static_cast<long long>(kAttendanceRecordLength)) {
    folder.write(kAttendanceFile, std::string(static_cast<size_t>(size), '-'));
  }

  // Looks at the text of the fixture's own terminal, not at colours, and not at a terminal from
  // freshScreen().
  bool blankScreen() const {
    for (int row = 1; row <= kScreenRows; ++row)
      if (!term.line(row).empty()) return false;
    return true;
  }
  // The first entry, in its place and colour, is taken as the sign of the whole menu; the entries
  // are checked one by one in a test of their own.
  bool showsMainMenu() const { return term.shows(6, 29, "F1 - Roster Maintenance", colour::Cyan); }
  // The screen without the clock's columns, to see that nothing else changed.
  std::string screenWithoutClock() const {
    std::string out;
    // The clock starts at column 71 of row 1, so that row is taken from columns 1 to 70 and the
    // others whole.
    for (int row = 1; row <= kScreenRows; ++row) out += (row == 1 ? term.text(1, 1, 70) : term.text(row)) + "\n";
    return out;
  }
};

// Splash and password -------------------------------------------------------

TEST_F(MainProgram, SplashShowsTheBoxTitleVersionAndCreditsThenWaitsWithoutTheClock) {
  writeHashedPassword("Secret7");
  writeRoster();
  // With no key typed the run stops at the first wait, which is the splash screen's.
  EXPECT_FALSE(run(kFresh).ended);

  EXPECT_TRUE(term.shows(7, 25, "╔════════════════════════════╗", colour::White));
  // The frame is 30 columns wide, 25 to 54, which leaves the 28 columns from 26 for the text
  // inside.
  for (int row = 8; row <= 15; ++row) {
    EXPECT_TRUE(term.shows(row, 25, "║", colour::White)) << row;
    EXPECT_TRUE(term.shows(row, 54, "║", colour::White)) << row;
  }
  EXPECT_TRUE(term.shows(16, 25, "╚════════════════════════════╝", colour::White));
  EXPECT_TRUE(term.shows(9, 35, "Tallywick", colour::Green));
  EXPECT_TRUE(term.shows(10, 34, "Version 1.0", colour::Green));
  const int creditColours[] = {colour::Brown, colour::Brown, colour::Cyan, colour::Cyan};
  // The credits' wording is not fixed here: whatever stands between the sides is trimmed of its
  // blanks, then expected at the column that centres it and in its row's colour.
  for (int row = 11; row <= 14; ++row) {
    std::string inside = term.text(row, 26, 28);
    size_t first = inside.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "credit line " << row;
    // With the first letter at 4 and the last at 10, the length is 10 - 4 + 1 = 7.
    std::string credit = inside.substr(first, inside.find_last_not_of(' ') - first + 1);
    EXPECT_TRUE(term.shows(row, centredColumn(credit), credit, creditColours[row - 11])) << term.dump();
  }
  EXPECT_TRUE(term.shows(24, 29, "Press any key to begin", colour::Brown));
  EXPECT_EQ(term.line(1), "") << "no clock and no title on the splash screen";
  EXPECT_EQ(term.row(), 23);
  EXPECT_EQ(term.column(), 1);
  // Foreground and background are both 0, so a character echoed at the cursor could not be seen.
  EXPECT_EQ(term.foreground(), 0);
  EXPECT_EQ(term.background(), 0);
}

TEST_F(MainProgram, PasswordScreenShowsNothingOfWhatIsTyped) {
  writeHashedPassword("Secret7");
  writeRoster();
  // The first key leaves the splash screen. The password is left unfinished, without Enter, so the
  // run stops while it is still being typed.
  term.type("x").type("Secre");
  EXPECT_FALSE(run(kFresh).ended);
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", colour::Green));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", colour::White));
  EXPECT_TRUE(term.shows(5, 1, "Enter access password: ", colour::Brown));
  // line() drops the blanks at the end, so an exact match shows that nothing at all follows the
  // prompt, not even a mask character.
  EXPECT_EQ(term.line(5), "Enter access password:");
  for (int row = 6; row <= kScreenRows; ++row) EXPECT_EQ(term.line(row), "") << row;
}

// Both kinds of stored password are tried, hashed and plain, with typed texts that differ by case,
// by a missing last letter or by being there at all.
TEST_F(MainProgram, PasswordIsTheWholeTextCaseSensitively) {
  struct Case {
    SetupFile setup;
    std::string typed;
    bool granted;
  } cases[] = {
      {{{"", "", *hashPassword("Secret7"), "", ""}}, "Secret7", true},
      {{{"", "", *hashPassword("Secret7"), "", ""}}, "SECRET7", false},
      {{{"", "", *hashPassword("Secret7"), "", ""}}, "Secret", false},
      {{{"", "", "", "", ""}}, "", true},  // an empty password: Enter alone
      {{{"", "", "", "", ""}}, "a", false},
      {{{"p1", "", "plain", "", ""}}, "plain", true},
      {{{"p1", "", "plain", "", ""}}, "Plain", false},
  };
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    // Written anew for each case, because a successful login with a plain password replaces it in
    // the file by its hash.
    writeSetup(c.setup);
    writeRoster();
    fresh.term.type("x").type(c.typed).enter();
    bool ended = test::runUntilIdle([&] { runMainProgram(fresh.p, kFresh); });
    if (c.granted) {
      EXPECT_FALSE(ended) << c.typed;
      EXPECT_TRUE(fresh.term.shows(6, 29, "F1 - Roster Maintenance", colour::Cyan)) << c.typed << "\n"
                                                                                    << fresh.term.dump();
    } else {
      EXPECT_TRUE(fresh.term.shows(12, 1, "Password incorrect. Access denied.", colour::BlinkingRed)) << c.typed;
    }
  }
}

TEST_F(MainProgram, WrongPasswordBlinksRedWaitsForAKeyAndEndsWithoutWritingTheRunState) {
  writeHashedPassword("Secret7");
  writeRoster();
  folder.write(kRunStateFile, "0\r\n");
  // Differs from the stored password in the case of its first letter alone.
  term.type("x").type("secret7").enter();
  EXPECT_FALSE(run(kFresh).ended);
  EXPECT_TRUE(term.shows(12, 1, "Password incorrect. Access denied.", colour::BlinkingRed));
  // The blinking colour has to reach the cell as two things, the blink attribute and plain red.
  EXPECT_TRUE(term.cell(12, 1).blink);
  EXPECT_EQ(term.cell(12, 1).foreground, colour::Red);
  EXPECT_TRUE(term.shows(24, 1, "Hit any key to exit.", colour::Brown));
  EXPECT_EQ(term.line(24), "Hit any key to exit.");

  auto again = freshScreen();
  // The last key answers "Hit any key to exit." If the program asked for the password again, it
  // would take that key as typing and be left waiting, and the run would not count as ended.
  again.term.type("x").type("wrong!").enter().type("z");
  // Starts at a value the test does not expect, so the 0 below must come from the program's
  // return.
  int status = -1;
  EXPECT_TRUE(test::runUntilIdle([&] { status = runMainProgram(again.p, kFresh); })) << "no second try";
  EXPECT_EQ(status, 0);
  // The same check as blankScreen(), written out because this run drew on its own terminal.
  EXPECT_TRUE([&] {
    for (int row = 1; row <= kScreenRows; ++row)
      if (!again.term.line(row).empty()) return false;
    return true;
  }()) << again.term.dump();
  EXPECT_EQ(launcher.last(), "");
  EXPECT_EQ(folder.read(kRunStateFile), "0\r\n");
}

TEST_F(MainProgram, FunctionKeysAreNotBoundWhileThePasswordIsTyped) {
  // In the main menu F1 and a capital R do the same thing. If F1 also gave an R here, "abc" and F1
  // would make "abcR" and the login would succeed, so a refusal shows that the key is not
  // translated.
  writeSetup(SetupFile{{"", "", "abcR", "", ""}});
  writeRoster();
  term.type("x").type("abc").function(1).enter();
  run(kFresh);
  EXPECT_TRUE(term.shows(12, 1, "Password incorrect. Access denied.", colour::BlinkingRed)) << term.dump();
}

TEST_F(MainProgram, APlainPasswordFromAnOlderFileIsReplacedByItsHashAfterTheLogin) {
  // All five strings are filled so that the other four can be seen to survive the rewriting of the
  // password.
  writeSetup(SetupFile{{"LPT1", "Epson", "Plain1", "80", "x"}});
  writeRoster();
  term.type("x").type("Plain1").enter();
  EXPECT_FALSE(run(kFresh).ended);
  ASSERT_TRUE(showsMainMenu()) << term.dump();
  LoadedSetup loaded = loadSetupFile(realFileSystem());
  ASSERT_EQ(loaded.outcome, SetupLoad::Loaded);
  EXPECT_TRUE(isPasswordHash(loaded.setup.accessPassword()));
  EXPECT_TRUE(passwordMatches(loaded.setup.accessPassword(), "Plain1"));
  // The file holds encoded text, so the old password is looked for as encodeSetup would write it:
  // the first 6 bytes are the 6 letters of "Plain1".
  EXPECT_EQ(folder.read(kSetupFile).find(encodeSetup(SetupFile{{"Plain1"}}).substr(0, 6)), std::string::npos);
  EXPECT_EQ(loaded.setup.strings[0], "LPT1");
  EXPECT_EQ(loaded.setup.strings[1], "Epson");
  EXPECT_EQ(loaded.setup.strings[3], "80");
  EXPECT_EQ(loaded.setup.strings[4], "x");
}

TEST_F(MainProgram, ReturningFromAnotherProgramAsksNoPassword) {
  writeHashedPassword("Secret7");
  writeRoster();
  // A password is set and no key is typed, so a program that asked for it would stop at the prompt
  // and the menu would not show.
  for (RunState state : {RunState::FromMainMenu, RunState::CreateDatabases}) {
    EXPECT_FALSE(run(state).ended);
    EXPECT_TRUE(showsMainMenu()) << term.dump();
  }
}

TEST_F(MainProgram, AnUnreadableSetupFileEndsTheProgramSayingSo) {
  // A folder with the file's name exists but cannot be read as a file, which makes the read fail
  // even for a user with every permission.
  ASSERT_EQ(::mkdir(kSetupFile, 0755), 0);
  writeRoster();
  // The message is there with no key typed, so the setup file is read before the splash screen
  // waits for one.
  EXPECT_FALSE(run(kFresh).ended);
  EXPECT_TRUE(term.shows(12, 1, "Cannot read setup.kel: Is a directory", colour::Red)) << term.dump();
  EXPECT_TRUE(term.shows(24, 1, "Hit any key to exit.", colour::Brown));
  // The second run starts over from the beginning; this key answers its error message and lets it
  // end with status 1.
  term.type("z");
  Run r = run(kFresh);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fileExists(realFileSystem(), kRunStateFile));
}

// The first choice of a password ---------------------------------------------

TEST_F(MainProgram, WithNoSetupFileTheTeacherChoosesAPasswordTypedTwice) {
  writeRoster();
  term.type("x");
  // A first entry of the wrong length is refused at once, without asking for it again. That keeps
  // the following keys in step: the next two entries are one pair, and the last two another.
  term.type("abc").enter();                        // too short
  term.type("abcd").enter().type("abce").enter();  // they differ
  term.type("Class26").enter().type("Class26").enter();
  EXPECT_FALSE(run(kFresh).ended);
  ASSERT_TRUE(showsMainMenu()) << term.dump();
  LoadedSetup loaded = loadSetupFile(realFileSystem());
  ASSERT_EQ(loaded.outcome, SetupLoad::Loaded);
  EXPECT_TRUE(isPasswordHash(loaded.setup.accessPassword()));
  EXPECT_TRUE(passwordMatches(loaded.setup.accessPassword(), "Class26"));
  // "Class26" has 7 letters, hence 7 encoded bytes to look for.
  EXPECT_EQ(folder.read(kSetupFile).find(encodeSetup(SetupFile{{"Class26"}}).substr(0, 7)), std::string::npos);
}

TEST_F(MainProgram, ChoosingAPasswordSaysWhatIsWrongAndAsksAgain) {
  writeRoster();
  term.type("x");
  EXPECT_FALSE(run(kFresh).ended);
  EXPECT_TRUE(term.shows(3, 29, "Choose Access Password", colour::Cyan));
  EXPECT_TRUE(term.shows(7, 1, "New access password (4 to 10 characters): ", colour::Brown));
  EXPECT_TRUE(term.shows(24, 1, "ESC to exit", colour::Red));

  // "\r" is Enter. The third case has 11 characters, one over the limit, and must be refused, not
  // cut to 10. The last pair differs in one letter's case.
  struct Case {
    std::string keys;
    std::string message;
  } cases[] = {
      {"\r", "The password must be 4 to 10 printable characters long."},  // no built-in password
      {"abc\r", "The password must be 4 to 10 printable characters long."},
      {"abcdefghijk\r", "The password must be 4 to 10 printable characters long."},
      {"abcd\rabcD\r", "The two passwords differ. Please choose again."},
  };
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.type("x").type(c.keys);
    EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(fresh.p, kFresh); }));
    EXPECT_TRUE(fresh.term.shows(12, 1, c.message, colour::Brown)) << c.keys << "\n" << fresh.term.dump();
    EXPECT_EQ(fresh.term.line(7), "New access password (4 to 10 characters):") << "nothing typed is shown";
    // A refusal must leave no setup file; otherwise the next case would be asked for that password
    // instead of choosing one.
    EXPECT_FALSE(folder.exists(kSetupFile));
  }
}

TEST_F(MainProgram, ARefusalWhileChoosingGoesOnceTheNextPasswordIsTyped) {
  writeRoster();
  // Each string ends with an accepted first entry, after one refusal, two in a row, or a pair that
  // differed. The second entry is still awaited, so nothing is saved and the next string starts
  // from the same state.
  for (const char* keys : {"abc\rabcd\r", "abc\rab\rabcd\r", "abcd\rabcD\rClass26\r"}) {
    auto fresh = freshScreen();
    fresh.term.type("x").type(keys);
    EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(fresh.p, kFresh); }));
    EXPECT_TRUE(fresh.term.shows(8, 1, "Type it again: ", colour::Brown)) << keys << "\n" << fresh.term.dump();
    EXPECT_EQ(fresh.term.line(12), "") << keys;
  }
}

TEST_F(MainProgram, TheChosenPasswordIsSavedUnderTheSavingLine) {
  writeRoster();
  // Stopping at the first disk operation freezes the screen in the middle of saving; without the
  // crash the main menu would already have replaced it.
  faulty.crashAt(1);
  term.type("x").type("Class26\rClass26\r");
  EXPECT_THROW(run(kFresh), test::SimulatedCrash);
  // The first operation logged names the setup file, so nothing else is touched on disk before the
  // password is saved.
  EXPECT_NE(faulty.log().at(0).find(kSetupFile), std::string::npos) << faulty.log().at(0);
  EXPECT_TRUE(term.shows(23, 1, "Saving data. Please wait.....", colour::Brown)) << term.dump();
  EXPECT_EQ(term.foreground(), colour::Black);
  EXPECT_EQ(term.background(), colour::Black);
}

TEST_F(MainProgram, EscWhileChoosingAPasswordEndsWithNothingWritten) {
  writeRoster();
  // "\x1b" is ESC, pressed at the first entry and then at the second. A password typed once and
  // not confirmed must not be kept.
  for (const char* keys : {"\x1b", "Class26\r\x1b"}) {
    auto fresh = freshScreen();
    fresh.term.type("x").type(keys);
    int status = -1;
    EXPECT_TRUE(test::runUntilIdle([&] { status = runMainProgram(fresh.p, kFresh); }));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(folder.exists(kSetupFile));
    EXPECT_FALSE(folder.exists(kRunStateFile));
  }
}

TEST_F(MainProgram, FewerThanFiveSeparatorsAreADamagedFileNotNoPassword) {
  // Four bytes, one separator short. Read as empty strings they would amount to an empty password,
  // and Enter alone would open the program.
  folder.write(kSetupFile, std::string("\x01\x01\x01\x01", 4));
  writeRoster();
  run(kFresh);
  EXPECT_TRUE(term.shows(12, 1, "Cannot read setup.kel: the file is damaged", colour::Red)) << term.dump();
  // The damaged file stays as it was: the program must not offer a new choice of password and
  // write over it.
  EXPECT_EQ(folder.read(kSetupFile), std::string("\x01\x01\x01\x01", 4));
}

// The missing-databases path ----------------------------------------------------

TEST_F(MainProgram, FirstUseWithNoDataFilesHandsOverToDatabaseCreation) {
  writeHashedPassword("Secret7");
  term.type("x").type("Secret7").enter();
  EXPECT_FALSE(run(kFresh).ended);
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", colour::Green));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", colour::White));
  EXPECT_TRUE(term.shows(12, 1, "The databases have not been created.  Press any key to create them.", colour::Red));
  // Row 13 speaks of files to be kept in a backup folder; with no data files present it stays
  // empty.
  EXPECT_EQ(term.line(13), "");
  EXPECT_FALSE(folder.exists(kRosterFile)) << "kelodb builds every file; nothing is made here";

  term.type("k");
  // The first run was left waiting at the notice, so this one begins again, and the key just typed
  // answers it.
  Run r = run(RunState::FromMainMenu);  // the same screen, reached without the password
  EXPECT_EQ(r.handedTo, "kelodb");
  EXPECT_EQ(folder.read(kRunStateFile), "2\r\n");
  EXPECT_TRUE(blankScreen()) << term.dump();
}

TEST_F(MainProgram, ARosterOfTheWrongSizeBesideOtherDataSaysTheyWillBeKept) {
  struct Case {
    int rosterExtra;  // bytes more (or fewer) than 36 slots; 99 = no roster file
    bool attendance;
  } cases[] = {{1, false}, {-1, false}, {99, true}, {-193, true}};
  for (const Case& c : cases) {
    // The folder is shared by the cases, so the files of the one before are removed. An absent
    // file makes unlink fail, which does no harm here.
    for (const char* name : {kRosterFile, kAttendanceFile, kRunStateFile}) ::unlink(name);
    auto fresh = freshScreen();
    if (c.rosterExtra != 99) writeRoster({"Adams, Zoe"}, c.rosterExtra);
    if (c.attendance) writeAttendance();
    const std::string rosterBefore = folder.read(kRosterFile);
    fresh.term.type("k");
    // Called directly, as run() would catch the hand-over and EXPECT_THROW would see nothing.
    EXPECT_THROW(runMainProgram(fresh.p, kBack), HandedOver);
    EXPECT_EQ(launcher.last(), "kelodb");
    EXPECT_EQ(folder.read(kRunStateFile), "2\r\n");
    EXPECT_EQ(folder.read(kRosterFile), rosterBefore) << "the roster is left for kelodb to keep";

    // The first run cleared its screen before handing over, so the wording is read from a second
    // run that is given no key and stops at the notice.
    auto shown = freshScreen();
    EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(shown.p, kBack); }));
    EXPECT_TRUE(shown.term.shows(
        12, 1, "The roster file is missing or damaged.  Press any key to create new databases.", colour::Red))
        << shown.term.dump();
    EXPECT_TRUE(
        shown.term.shows(13, 1, "The data files now present will be kept in a backup folder first.", colour::Red));
  }
}

TEST_F(MainProgram, ARunStateThatCannotBeWrittenStopsTheHandOverAndSaysSo) {
  ASSERT_EQ(::mkdir(kRunStateFile, 0755), 0);  // a folder in its place: the write fails
  // With no roster written, the first key accepts the notice and the second answers the message
  // about the failed write.
  term.type("k").type("z");
  Run r = run(kBack);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.handedTo, "");
  EXPECT_EQ(r.status, 1);
}

// The main menu ------------------------------------------------------------------

class MainMenu : public MainProgram {
 protected:
  // Roster and attendance have their right sizes, so the menu comes up without a notice. The
  // password is there for the password screen, as these runs do not ask for it at the start.
  void SetUp() override {
    writeHashedPassword("Secret7");
    writeRoster({"Zimmer, Al", "Adams, Zoe"});
    writeAttendance();
  }
};

TEST_F(MainMenu, ShowsItsSixEntriesWithNoTitleAndNoHelpLine) {
  EXPECT_FALSE(run(kBack).ended);
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", colour::Green));
  EXPECT_TRUE(term.shows(1, 71, "10:30:00", colour::White));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", colour::White));
  const std::pair<int, const char*> entries[] = {{6, "F1 - Roster Maintenance"}, {7, "F2 - Attendance Records"},
                                                 {8, "F3 - Grade Records"},      {9, "F4 - Reset databases"},
                                                 {10, "F5 - Change Password"},   {12, "ESC - Exit Program"}};
  for (const auto& [row, text] : entries) {
    EXPECT_TRUE(term.shows(row, 29, text, colour::Cyan)) << row;
    // 28 blanks and the text, with nothing after it: the entry starts at column 29 and stands
    // alone on its row.
    EXPECT_EQ(term.line(row), std::string(28, ' ') + text);
  }
  // Row 3 is where the other screens put their title, 16 where the menu puts its messages and 24
  // where the key help goes.
  for (int row : {3, 4, 5, 11, 13, 14, 15, 16, 24, 25}) EXPECT_EQ(term.line(row), "") << row;
}

TEST_F(MainMenu, FunctionKeysAndTheirCapitalLettersLeadToTheirScreens) {
  // Each function key is paired with its letter, and both must reach the same screen. The keys
  // that leave the program are tested separately.
  struct Case {
    RawKey key;
    const char* title;  // row 3 of the screen reached
    int column;
  } cases[] = {
      {RawKey::function(1), "Roster Maintenance", 31},      {RawKey::character('R'), "Roster Maintenance", 31},
      {RawKey::function(2), "Attendance Records", 31},      {RawKey::character('A'), "Attendance Records", 31},
      {RawKey::function(5), "Change Password/Printer", 28}, {RawKey::character('P'), "Change Password/Printer", 28},
  };
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.press(c.key);
    EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(fresh.p, kBack); }));
    EXPECT_TRUE(fresh.term.shows(3, c.column, c.title, colour::Cyan)) << c.title << "\n" << fresh.term.dump();
  }
}

TEST_F(MainMenu, EachScreenReturnsToTheMainMenuDrawnAgain) {
  // Roster maintenance and attendance return on ESC; the password screen after its outcome and a key.
  term.function(1).esc().function(2).esc().function(5).type("wrong").enter().type("k");
  // A screen that failed to return would swallow the keys meant for the next one, and the menu
  // would not be showing at the end.
  EXPECT_FALSE(run(kBack).ended);
  EXPECT_TRUE(showsMainMenu()) << term.dump();
  EXPECT_EQ(term.line(3), "");
  EXPECT_EQ(term.line(24), "");
}

TEST_F(MainMenu, GradesAndResetHandOverWithRunStateOne) {
  struct Case {
    RawKey key;
    const char* program;
  } cases[] = {{RawKey::function(3), "kelo1"},
               {RawKey::character('G'), "kelo1"},
               {RawKey::function(4), "kelodb"},
               {RawKey::character('E'), "kelodb"}};
  for (const Case& c : cases) {
    // Starts from another value, so the 1 found afterwards must have been written by this run.
    folder.write(kRunStateFile, "2\r\n");
    auto fresh = freshScreen();
    fresh.term.press(c.key);
    EXPECT_THROW(runMainProgram(fresh.p, kBack), HandedOver);
    EXPECT_EQ(launcher.last(), c.program);
    // The hand-over leaves by an exception and nothing after it runs, so the run state must be on
    // disk before the next program starts.
    EXPECT_EQ(folder.read(kRunStateFile), "1\r\n");
    EXPECT_EQ(fresh.term.foreground(), colour::White);
    EXPECT_EQ(fresh.term.line(1), "") << "cleared before the hand-over";
  }
}

TEST_F(MainMenu, EscWritesRunStateZeroClearsAndEnds) {
  folder.write(kRunStateFile, "1\r\n");
  term.esc();
  Run r = run(kBack);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.handedTo, "");
  EXPECT_EQ(folder.read(kRunStateFile), "0\r\n");
  EXPECT_TRUE(blankScreen()) << term.dump();
  EXPECT_EQ(term.foreground(), colour::White);
}

TEST_F(MainMenu, SmallLettersAndUnusedKeysChangeNothingButTheClock) {
  EXPECT_FALSE(run(kBack).ended);
  const std::string before = screenWithoutClock();
  auto fresh = freshScreen();
  // The small letters include r, a, p, g and e, whose capitals do open something, so a menu that
  // ignored case would be caught here.
  fresh.term.type("raphgex ").enter().function(6).function(7).function(8).up().down().left().right().timeout();
  fresh.term.function(9).backspace();
  EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(fresh.p, kBack); }));
  // screenWithoutClock() reads the fixture's terminal, so the same picture is put together here
  // from the fresh one.
  std::string after;
  for (int row = 1; row <= kScreenRows; ++row)
    after += (row == 1 ? fresh.term.text(1, 1, 70) : fresh.term.text(row)) + "\n";
  EXPECT_EQ(after, before);
  EXPECT_EQ(launcher.last(), "");
  EXPECT_FALSE(folder.exists(kRunStateFile));
}

TEST_F(MainMenu, RunStateThreeOpensRosterMaintenanceFirst) {
  EXPECT_FALSE(run(RunState::FromRosterMaintenance).ended);
  EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", colour::Cyan)) << term.dump();
  auto fresh = freshScreen();
  // The first run stops inside roster maintenance; with ESC this one must land in the main menu,
  // not end the program.
  fresh.term.esc();
  EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(fresh.p, RunState::FromRosterMaintenance); }));
  EXPECT_TRUE(fresh.term.shows(6, 29, "F1 - Roster Maintenance", colour::Cyan)) << fresh.term.dump();
}

TEST_F(MainMenu, AttendanceOpensWithNoStudentsToo) {
  // Replaces the named roster by one of the right size with every slot empty, which is a whole
  // file and not a missing one.
  writeRoster();
  term.function(2);
  EXPECT_FALSE(run(kBack).ended);
  EXPECT_TRUE(term.shows(3, 31, "Attendance Records", colour::Cyan)) << term.dump();
}

TEST_F(MainMenu, AMissingOrDamagedAttendanceFileIsNamedAndNeverCreatedOrChanged) {
  const long long whole = kAttendanceDays * static_cast<long long>(kAttendanceRecordLength);
  // -1 means no file at all; the others are an empty file, one byte short, one byte over and 80
  // bytes short.
  for (long long size : {-1LL, 0LL, whole - 1, whole + 1, whole - 80}) {
    if (size < 0) {
      ::unlink(kAttendanceFile);
    } else {
      writeAttendance(size);
    }
    auto fresh = freshScreen();
    fresh.term.function(2);
    EXPECT_FALSE(test::runUntilIdle([&] { runMainProgram(fresh.p, kBack); }));
    EXPECT_TRUE(fresh.term.shows(6, 29, "F1 - Roster Maintenance", colour::Cyan)) << size;
    EXPECT_TRUE(fresh.term.shows(16, 1, "The attendance database (attend.dat) is missing or damaged.", colour::Red))
        << size << "\n"
        << fresh.term.dump();
    if (size < 0) {
      EXPECT_FALSE(folder.exists(kAttendanceFile));
    } else {
      // The dashes must still be there in the same number: opening the screen neither pads nor
      // cuts the file.
      EXPECT_EQ(folder.read(kAttendanceFile), std::string(static_cast<size_t>(size), '-'));
    }
  }
}

TEST_F(MainMenu, ARunStateThatCannotBeWrittenKeepsTheMenuAndSaysSo) {
  ASSERT_EQ(::mkdir(kRunStateFile, 0755), 0);
  term.function(4);
  EXPECT_FALSE(run(kBack).ended);
  EXPECT_EQ(launcher.last(), "") << "kelodb must not run on a stale run state";
  EXPECT_TRUE(showsMainMenu());
  EXPECT_NE(term.line(16).find("Cannot replace kelo.sta"), std::string::npos) << term.dump();

  // The roster was opened again: the menu still works, and ESC says the write failed.
  auto fresh = freshScreen();
  // F3 fails to write and stays in the menu, F1 opens the roster, the first ESC leaves it and the
  // second tries to end the program. That write fails too, and the last key answers its message.
  fresh.term.function(3).function(1).esc().esc().type("k");
  int status = -1;
  EXPECT_TRUE(test::runUntilIdle([&] { status = runMainProgram(fresh.p, kBack); }));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(launcher.last(), "");
}

}  // namespace
}  // namespace tw
