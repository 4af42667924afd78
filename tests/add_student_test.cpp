// kelo2 as the teacher meets it: the form on the screen, students written to
// the next slots, the refusals, and the hand-back to kelo.
#include "addstudent/add_student.h"

#include <gtest/gtest.h>

#include <cctype>

#include "common/screens/screen.h"
#include "common/screens/student_form.h"
#include "tests/accented_names.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

using namespace test;

// The count is shown two characters wide, hence the two spaces before a single digit.
constexpr std::string_view kCountLine0 = "There are currently  0 students listed on this class roster.";

// Each test writes a roster, scripts the keys, runs the program and then compares the screen and
// the file. The program always starts anew from the file, so a second run sees just what the first
// one stored.
class AddStudent : public ::testing::Test, protected ScreenBench {
 protected:
  // Runs kelo2 until it waits for a key the script does not have, or hands over.
  void run(RunState state = RunState::FromRosterMaintenance) {
    // The program can stop in two ways: it waits for a key that the script lacks, or it hands
    // over, which the test launcher turns into an exception. Catching that here lets a test look
    // at the launcher afterwards in both cases.
    runUntilIdle([&] {
      try {
        runAddStudentProgram(p, state);
      } catch (const HandedOver&) {
      }
    });
  }
  // Clears field 1, types the name and presses F1.
  void addNamed(const std::string& name) { term.backspace().type(name).function(1); }
  bool showsMessage(std::string_view text) const { return term.shows(kFormMessageRow, 1, text, 6); }
};

TEST_F(AddStudent, NotStartedFromKeloHandsBackBeforeDrawing) {
  writeRoster(folder, {});
  term.type("x");
  run(RunState::FreshStart);
  EXPECT_EQ(launcher.last(), "kelo");
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(term.line(row), "") << term.dump();
}

TEST_F(AddStudent, RosterMissingOrNotThirtySixSlotsIsLeftAloneAndKeloStarted) {
  const std::string whole = rosterBytes({});
  // The cases are no file at all, one byte too few, one byte too many, and exactly 35 slots. The
  // last is a whole number of records, so a check on the record length alone would let it through.
  for (std::string bytes : {std::string(), whole.substr(1), whole + " ", whole.substr(0, 35 * kRosterRecordLength)}) {
    TempFolder fresh;
    if (!bytes.empty()) fresh.write(kRosterFile, bytes);
    MemoryTerminal screen;
    TestLauncher handOver;
    Platform platform{screen, clock, realFileSystem(), handOver};
    screen.backspace().type("Smith, Jo").function(1);
    runUntilIdle([&] {
      try {
        runAddStudentProgram(platform, RunState::FromRosterMaintenance);
      } catch (const HandedOver&) {
      }
    });
    EXPECT_EQ(handOver.last(), "kelo") << bytes.size();
    // Backspace, the nine characters of "Smith, Jo" and F1 make 11 keys, all of them still
    // waiting.
    EXPECT_EQ(screen.keysLeft(), 11u) << "no key was read";
    // A missing roster must stay missing: creating one is not this program's task.
    EXPECT_EQ(fresh.exists(kRosterFile), !bytes.empty());
    if (!bytes.empty()) {
      EXPECT_EQ(fresh.read(kRosterFile), bytes);
    }
  }
}

TEST_F(AddStudent, ShowsTheFormWithoutFrameOrClock) {
  writeRoster(folder, {});
  run();
  EXPECT_EQ(launcher.last(), "");
  EXPECT_TRUE(term.shows(25, 40, "F1- Add to database", 4)) << term.dump();
  EXPECT_TRUE(term.shows(5, 1, kCountLine0, 6));
  EXPECT_TRUE(term.shows(7, 1, "Student name (Last, First I):", 6));
  // Colour 0 on 7 marks the current field; the other placeholders are in colour 7, as the next two
  // checks show.
  EXPECT_TRUE(term.shows(7, 31, "Student", 0, 7));
  EXPECT_TRUE(term.shows(8, 27, "DOB", 7));
  EXPECT_TRUE(term.shows(14, 14, "Name", 7));
  // These are the rows where a frame, a clock or a help line would leave text.
  for (int row : {1, 2, 3, 24}) EXPECT_EQ(term.line(row), "") << "row " << row;
  // Looks at the bindings as they were while the program waited for a key, when F1 has to arrive
  // as a key of its own.
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1].has_value()) << "F1 is unbound";
  EXPECT_EQ(term.bindings().byKey[2], "A");
}

TEST_F(AddStudent, EachAddFillsTheNextSlotAndShowsTheNewCount) {
  const std::vector<std::string> names{"Zane, Al", "Adams, Bo", "Moss, Cy"};
  writeRoster(folder, studentsNamed({"Early, Ed"}));
  for (size_t n = 0; n < names.size(); ++n) {
    addNamed(names[n]);
    run();
    // Before the loop there is one student, so after the first add (n = 0) the count is 2, and
    // after the last it is 4.
    ASSERT_TRUE(term.shows(5, 1, "There are currently  " + std::to_string(n + 2) + " students", 6)) << term.dump();
    // The form starts again: field 1 current, placeholders back.
    EXPECT_TRUE(term.shows(7, 31, "Student", 0, 7));
    // The placeholder's 7 characters and 23 blanks cover 30 columns, which shows that nothing of
    // the longer typed name is left behind it.
    EXPECT_EQ(term.text(7, 31, 30), "Student" + std::string(23, ' '));
    EXPECT_TRUE(term.shows(8, 27, "DOB", 7));
    // The next run starts afresh from the file.
  }
  EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, 1).studentName), "Early, Ed");
  for (size_t n = 0; n < names.size(); ++n)
    EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, static_cast<int>(n) + 2).studentName), names[n]);
  // One student and three adds fill slots 1 to 4, so slot 5 is the first that must still hold an
  // empty slot's bytes.
  EXPECT_EQ(slotBytes(folder, 5), RosterRecord::emptySlot(5).toBytes());
}

// Unlike the test above, all the adds happen in one run, so the program has to move on to the next
// slot by itself without reading the file again at a new start.
TEST_F(AddStudent, ThreeAddsInOneVisitFillThreeConsecutiveSlots) {
  writeRoster(folder, {});
  addNamed("Zane, Al");
  addNamed("Adams, Bo");
  addNamed("Moss, Cy");
  run();
  EXPECT_TRUE(term.shows(5, 1, "There are currently  3 students", 6)) << term.dump();
  EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, 1).studentName), "Zane, Al");
  EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, 2).studentName), "Adams, Bo");
  EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, 3).studentName), "Moss, Cy");
  // Slot 4 begins at byte offset 3 * kRosterRecordLength; from there to the end the file must
  // equal an empty roster.
  EXPECT_EQ(folder.read(kRosterFile).substr(3 * kRosterRecordLength), rosterBytes({}).substr(3 * kRosterRecordLength));
}

// The expected values also fix what the form changes: the first letter of a name, city or contact
// becomes a capital ("smith, john q" gives "Smith, john q", with john left alone), the date gains
// a leading zero, and the sex becomes a capital.
TEST_F(AddStudent, StoresEveryFieldAsTyped) {
  writeRoster(folder, {});
  term.backspace().type("smith, john q").down();
  term.backspace().type("1/15/85").down();
  term.backspace().type("m").down();
  term.backspace().type("12 Elm St").down();
  term.backspace().type("dayton, OH").down();
  term.backspace().type("45402").down();
  term.backspace().type("(937) 555-0100").down();
  term.backspace().type("mary smith").right().left();
  term.function(1);
  run();
  RosterRecord stored = slotRecord(folder, 1);
  EXPECT_EQ(stored.studentName, fitToWidth("Smith, john q", 40));
  EXPECT_EQ(stored.birthDate, "01/15/85");
  EXPECT_EQ(stored.sex, "M");
  EXPECT_EQ(stored.streetAddress, fitToWidth("12 Elm St", 40));
  EXPECT_EQ(stored.cityState, fitToWidth("Dayton, OH", 40));
  EXPECT_EQ(stored.zipCode, fitToWidth("45402", 10));
  // The typed number has exactly 14 characters, the width of the field, so no padding is expected.
  EXPECT_EQ(stored.telephone, "(937) 555-0100");
  EXPECT_EQ(stored.contactName, fitToWidth("Mary smith", 40));
}

TEST_F(AddStudent, ANameTypedLongerThanTheRecordStopsAtFortyAndTheFormComesBackClean) {
  writeRoster(folder, {});
  const std::string typed = "Abcdefghij, Klmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab";  // 56 characters
  term.backspace().type(typed);
  run();
  // The field starts at column 31, so 40 characters end at column 70 and the ten columns checked
  // next must be blank.
  EXPECT_TRUE(term.shows(7, 31, typed.substr(0, 40), 0, 7)) << term.dump();
  EXPECT_EQ(term.text(7, 71), std::string(10, ' ')) << "what is shown is what is stored";

  // The first run never pressed F1 and left the roster empty, so this one still fills slot 1.
  // Assigning a new terminal to the same object keeps the platform's reference to it valid.
  term = MemoryTerminal();
  term.backspace().type(typed).function(1);
  run();
  EXPECT_EQ(slotRecord(folder, 1).studentName, typed.substr(0, 40));
  EXPECT_TRUE(term.shows(7, 31, "Student", 0, 7)) << term.dump();
  // The seven letters of "Student" end at column 37; the 43 blanks run from there to column 80.
  EXPECT_EQ(term.text(7, 38), std::string(43, ' '));
  for (int row = 7; row <= 14; ++row) {
    // The last column is looked at by cell because a leftover field background would not show up
    // in the text.
    const Cell& last = term.cell(row, kScreenColumns);
    EXPECT_EQ(last.ch, U' ') << "row " << row;
    EXPECT_EQ(last.background, 0) << "row " << row;
  }
}

TEST_F(AddStudent, NamesWithAccentsAreStoredAsTypedInWholeCharacters) {
  writeRoster(folder, {});
  // The names are added in one visit, so the name at index n ends up in slot n + 1, where the loop
  // below looks for it.
  for (const TypedName& name : kTypedNames) addNamed(name.typed);
  run();
  for (size_t n = 0; n < kTypedNames.size(); ++n)
    EXPECT_EQ(slotRecord(folder, static_cast<int>(n) + 1).studentName, fitToWidth(kTypedNames[n].stored, 40))
        << kTypedNames[n].typed;

  // On the form a letter is one cell, whatever its bytes: the name of 40
  // bytes and 35 letters fills 35 cells and no more.
  const std::string& whole = kTypedNames[6].stored;
  term = MemoryTerminal();
  // The name already fills the 40 bytes, so the extra "x" must not be taken although just 35 cells
  // are in use.
  term.backspace().type(whole + "x");
  run();
  EXPECT_TRUE(term.shows(7, 31, whole, 0, 7)) << term.dump();
  // From column 31 the 35 letters end at column 65, which leaves the 15 columns from 66 to 80
  // blank.
  EXPECT_EQ(term.text(7, 66, 15), std::string(15, ' '));
}

TEST_F(AddStudent, UntouchedFieldsAreStoredAsBlanksAndTypingReplacesAPlaceholder) {
  writeRoster(folder, {});
  // Typing straight over "Student" and "DOB" must leave no letter of either in the stored fields;
  // the fields never visited must not store their placeholders.
  term.type("lee, Ann").down().type("1/15/85").function(1);  // no Backspace before either
  run();
  RosterRecord stored = slotRecord(folder, 1);
  EXPECT_EQ(stored.studentName, fitToWidth("Lee, Ann", 40));
  EXPECT_EQ(stored.birthDate, "01/15/85");
  EXPECT_EQ(stored.sex, " ") << "MF untouched is no sex, not M";
  EXPECT_EQ(stored.telephone, std::string(14, ' ')) << "Phone untouched is no number";
}

// Each case differs in the roster or the name, and all must end alike: the reason on the message
// row, the file byte for byte as before, and the form still filled in.
TEST_F(AddStudent, F1ThatAddsNothingSaysWhyAndKeepsTheForm) {
  struct Case {
    const char* what;
    std::vector<RosterRecord> students;
    std::string name;  // typed after clearing field 1; empty: field 1 untouched
    bool clear;
    std::string_view message;
  };
  std::vector<RosterRecord> full;
  for (int n = 1; n <= kRosterSlots; ++n) full.push_back(studentRecord("Pupil " + std::to_string(n)));
  const std::string_view noName = "Type the student's name first: a student needs a name.";
  for (const Case& c : {
           Case{"placeholder", {}, "", false, noName},
           Case{"blank", {}, "", true, noName},
           Case{"begins with Student",
                {},
                "studentson, Al",
                true,
                "A name may not begin with \"Student\": the roster reads that as an empty slot."},
           Case{"full roster", full, "Lee, Ann", true,
                "The roster is full: 36 students are listed and no more can be added."},
       }) {
    TempFolder fresh;
    writeRoster(fresh, c.students);
    const std::string before = fresh.read(kRosterFile);
    MemoryTerminal screen;
    TestLauncher handOver;
    Platform platform{screen, clock, realFileSystem(), handOver};
    if (c.clear) screen.backspace();
    // Moving down before F1 makes field 2 current, so the checks can tell a kept form from one
    // that started again at field 1.
    screen.type(c.name).down().function(1);
    // No hand-over is caught here: a refused add has to leave the program waiting on the form.
    runUntilIdle([&] { runAddStudentProgram(platform, RunState::FromRosterMaintenance); });
    EXPECT_TRUE(screen.shows(kFormMessageRow, 1, c.message, 6)) << c.what << "\n" << screen.dump();
    EXPECT_EQ(fresh.read(kRosterFile), before) << c.what;
    // The form is as it was: the name still there, field 2 still current.
    std::string shownName = c.clear ? (c.name.empty() ? " " : c.name) : "Student";
    // The form shows the first letter as a capital, so "studentson, Al" is expected as
    // "Studentson, Al"; a blank is not changed by this.
    shownName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shownName[0])));
    EXPECT_TRUE(screen.shows(7, 31, shownName, 7)) << c.what << "\n" << screen.dump();
    EXPECT_TRUE(screen.shows(8, 27, "DOB", 0, 7)) << c.what;
  }
}

TEST_F(AddStudent, TheMessageGoesWithTheNextKey) {
  writeRoster(folder, {});
  // F1 on the untouched form brings up the message about the missing name, and the "x" is the next
  // key that must remove it.
  term.function(1).type("x");
  run();
  EXPECT_EQ(term.line(kFormMessageRow), "") << term.dump();
}

TEST_F(AddStudent, AFailedWriteIsToldAndTheStudentCanBeAddedAgain) {
  writeRoster(folder, {});
  faulty.failAt(2, ENOSPC);  // 1: opening the roster; 2: writing the slot
  addNamed("Lee, Ann");
  runUntilIdle([&] { runAddStudentProgram(p, RunState::FromRosterMaintenance); });
  EXPECT_TRUE(showsMessage("Not added. Cannot write roster.dat: No space left on device.")) << term.dump();
  EXPECT_TRUE(term.shows(5, 1, kCountLine0, 6));
  // The count line and the file must agree that no student was added, even though the form had
  // accepted the name.
  EXPECT_EQ(folder.read(kRosterFile), rosterBytes({}));
  EXPECT_TRUE(term.shows(7, 31, "Lee, Ann", 0, 7)) << "the form is kept";

  // This is a new start of the program with the name typed again; slot 1 is still free because the
  // failed write left nothing there.
  addNamed("Lee, Ann");
  runUntilIdle([&] { runAddStudentProgram(p, RunState::FromRosterMaintenance); });
  EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, 1).studentName), "Lee, Ann");
}

TEST_F(AddStudent, EscStartsKeloWithoutWritingTheFormOnTheScreen) {
  writeRoster(folder, {});
  // One name is added with F1 and a second is merely typed, so the checks can tell stored work
  // from an abandoned form: slot 1 is filled and slot 2 stays empty.
  addNamed("Lee, Ann");
  term.backspace().type("Moss, Cy").esc();
  run();
  EXPECT_EQ(launcher.last(), "kelo");
  EXPECT_TRUE(term.shows(7, 31, "Moss, Cy", 0, 7)) << "the screen is not cleared";
  EXPECT_EQ(withoutTrailingBlanks(slotRecord(folder, 1).studentName), "Lee, Ann");
  EXPECT_EQ(slotBytes(folder, 2), RosterRecord::emptySlot(2).toBytes());
}

}  // namespace
}  // namespace tw
