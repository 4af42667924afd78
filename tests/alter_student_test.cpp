// Alter Student Information, reached with F3 from roster maintenance: choose a
// student, change the fields, and F1 writes that one slot back.
#include "main/alter_student.h"

#include <gtest/gtest.h>

#include "common/screens/screen.h"
#include "common/screens/student_form.h"
#include "main/roster_maintenance.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

using namespace test;

// Added out of order: sorted they are Adams (slot 3), Baker (slot 1), Cole (slot 2).
const std::vector<std::string> kThree{"Baker, Bea", "Cole, Cy", "Adams, Al"};

// Each test writes a roster with useStudents, scripts its keys on term and then calls run. A test
// may go round more than once: the terminal and the table carry over, but each run enters at the
// roster maintenance menu again, so its script has to open with F3.
class AlterStudent : public ::testing::Test, protected ScreenBench {
 protected:
  // Must come before run, which dereferences roster. Calling it again replaces the file, the table
  // and the snapshot together, so a loop can start over from a known roster.
  void useStudents(const std::vector<std::string>& names) {
    writeRoster(folder, studentsNamed(names));
    roster = RosterFile::open(p.fs);
    ASSERT_TRUE(roster);
    ASSERT_FALSE(loadRosterTable(*roster, table));
    before = folder.read(kRosterFile);
  }
  // From kelo's start-up into the roster maintenance menu, then the scripted keys.
  void run() {
    // The list and the form leave F1 unbound while they wait, so each run starts from the standard
    // bindings whatever the last screen left behind.
    term.bindStandardKeys();
    MainSession session{p, *roster, table};
    runUntilIdle([&] { rosterMaintenanceMenu(session); });
  }
  // Every slot but this one as it was before.
  void expectOnlySlotChanged(int changed) {
    for (int slot = 1; slot <= kRosterSlots; ++slot) {
      // Slots count from 1 and the records lie end to end, so slot 3 starts at 2 *
      // kRosterRecordLength.
      std::string was = before.substr(static_cast<size_t>(slot - 1) * kRosterRecordLength, kRosterRecordLength);
      // The changed slot has to differ, so a save that wrote nothing fails here just as one that
      // touched a neighbour does.
      if (slot == changed)
        EXPECT_NE(slotBytes(folder, slot), was) << slot;
      else
        EXPECT_EQ(slotBytes(folder, slot), was) << slot;
    }
  }

  std::optional<RosterFile> roster;
  RosterTable table;
  // The whole file as useStudents left it, the yardstick for "nothing was written".
  std::string before;
};

TEST_F(AlterStudent, WithNoStudentsSaysSoAndAnyKeyReturnsToTheMenu) {
  useStudents({});
  term.function(3);
  run();
  EXPECT_TRUE(term.shows(1, titleColumn(), "Tallywick", 2)) << term.dump();
  EXPECT_TRUE(term.shows(3, 27, "Alter Student Information", 3));
  EXPECT_TRUE(term.shows(24, 1, "ESC to return" + std::string(17, ' '), 4));
  EXPECT_TRUE(term.shows(5, 1, "There are no students on the roster to alter.", 6));
  // The first run stopped at the message for want of a key. This one goes through the menu again
  // and supplies the key that dismisses it.
  term.function(3).type("x");
  run();
  EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", 3)) << term.dump();
  EXPECT_TRUE(term.shows(9, 29, "F3 - Alter Student Data (no students to alter)", 3));
}

TEST_F(AlterStudent, ListsTheStudentsLikeTheRosterListAndOpensTheChosenOneInTheForm) {
  useStudents(kThree);
  term.function(3);
  run();
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al ", 0, 7)) << term.dump();
  EXPECT_TRUE(term.shows(6, 40, "Baker, Bea ", 7));
  EXPECT_TRUE(term.shows(7, 1, "Cole, Cy ", 7));
  EXPECT_TRUE(term.shows(25, 25, "Cursor keys to select          F1 - Alter Info", 4));
  // With no text bound to F1, the press reaches the list as a key of its own instead of as the
  // letter "R".
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1].has_value());

  term.function(3).up().function(1);  // up from entry 1 wraps to entry 2 (count 3 - 1)
  run();
  EXPECT_TRUE(term.shows(3, 27, "Alter Student Information", 3)) << term.dump();
  EXPECT_TRUE(term.shows(25, 40, "F1- Save changes", 4));
  EXPECT_TRUE(term.shows(7, 1, "Student name (Last, First I):", 6));
  EXPECT_TRUE(term.shows(7, 31, "Baker, Bea", 0, 7));
  EXPECT_EQ(term.text(7, 41, 5), "     ") << "trailing blanks dropped";
  EXPECT_TRUE(term.shows(8, 27, "04/01/12", 7));
  EXPECT_TRUE(term.shows(9, 23, "F", 7));
  EXPECT_TRUE(term.shows(13, 19, "555-0100", 7));
  EXPECT_TRUE(term.shows(14, 14, "Pat Baker, Bea", 7));
}

TEST_F(AlterStudent, F1WritesTheChangedRecordToItsOwnSlotOnly) {
  useStudents(kThree);
  term.function(3).right().function(1);  // Baker, slot 1
  // From the name on row 7, six steps down reach the telephone on row 13.
  for (int n = 0; n < 6; ++n) term.down();
  // Backspacing first edits the stored text, so typing adds to what is left: "555-0100" loses
  // "0100" and becomes "555-9999". Typing at once would have replaced the whole number.
  term.backspace().backspace().backspace().backspace().type("9999").function(1);
  run();
  expectOnlySlotChanged(1);
  RosterRecord expected = studentRecord("Baker, Bea", "555-9999");
  EXPECT_EQ(slotBytes(folder, 1), expected.toBytes());
  // Back on the roster maintenance menu.
  EXPECT_TRUE(term.shows(9, 29, "F3 - Alter Student Data", 3)) << term.dump();
  EXPECT_EQ(term.bindings().byKey[1], "R");
}

TEST_F(AlterStudent, AStoredNameOfTheWholeFieldTakesNoMoreCharactersButStillEdits) {
  const std::string full = "Abcdefghij, Klmnopqrstuvwxyzabcdefghijkl";  // 40 characters
  useStudents({full});
  // The backspace leaves 39 characters, "q" fills the 40th place and "x" finds no room. The field
  // covers columns 31 to 70, so the blanks checked from column 71 show that nothing ran over.
  term.function(3).function(1).backspace().type("qx");
  run();
  EXPECT_TRUE(term.shows(7, 31, full.substr(0, 39) + "q", 0, 7)) << term.dump();
  EXPECT_EQ(term.text(7, 71), std::string(10, ' '));
}

TEST_F(AlterStudent, TheFirstCharacterTypedIntoAFieldReplacesTheStoredText) {
  useStudents(kThree);
  // No backspace here, unlike the telephone test: the "0" of the new date clears the stored one,
  // and the rest is added after it.
  term.function(3).function(1).down().type("07/04/85").function(1);  // Adams, stored "04/01/12"
  run();
  EXPECT_EQ(slotRecord(folder, 3).birthDate, "07/04/85");
}

TEST_F(AlterStudent, EscLeavesTheFormWithoutWritingAndTheListWithoutChoosing) {
  useStudents(kThree);
  // Edits two fields before Esc, so text left behind in a field by moving down must not have
  // reached the file either.
  term.function(3).function(1).backspace().type("Zorn, Al").down().backspace().esc();
  run();
  EXPECT_EQ(folder.read(kRosterFile), before);
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al ", 0, 7)) << "back on the list\n" << term.dump();
  // The first Esc gives up the form and the second the list, which ends at the menu.
  term.function(3).function(1).backspace().type("Zorn, Al").esc().esc();
  run();
  EXPECT_EQ(folder.read(kRosterFile), before);
  EXPECT_TRUE(term.shows(9, 29, "F3 - Alter Student Data", 3)) << term.dump();
}

TEST_F(AlterStudent, ARenamedStudentKeepsTheSlotAndIsSortedAnew) {
  useStudents(kThree);
  // Adams (slot 3) becomes Zorn; "R" is a plain letter in the form (F1 is unbound there).
  term.function(3).function(1);
  // "Adams, Al" is nine characters long.
  for (int n = 0; n < 9; ++n) term.backspace();
  // The first F1 saves and returns to the menu; the second opens the roster list there, which
  // shows the new order. The small "z" is stored as a capital.
  term.type("zorn, AlR").function(1).function(1);
  run();
  expectOnlySlotChanged(3);
  EXPECT_EQ(slotRecord(folder, 3).studentName, fitToWidth("Zorn, AlR", 40));
  EXPECT_EQ(slotRecord(folder, 3).telephone, fitToWidth("555-0100", 14));
  EXPECT_TRUE(term.shows(6, 1, "Baker, Bea ", 0, 7)) << term.dump();
  EXPECT_TRUE(term.shows(6, 40, "Cole, Cy ", 7));
  EXPECT_TRUE(term.shows(7, 1, "Zorn, AlR ", 7));
  ASSERT_EQ(table.count(), 3);
  // The session works on this same table, so the new order shows here: Zorn is now third by name
  // while the record stays in slot 3.
  EXPECT_EQ(table.entry(3).slot, 3);
}

TEST_F(AlterStudent, AccentedNamesEditAWholeLetterAtATimeAndAreSortedAmongTheirLetters) {
  useStudents({"M\u00fcller, Zo\u00eb"});
  // One backspace has to take the whole accented letter. If part of it stayed behind, the stored
  // name would not match.
  term.function(3).function(1).backspace().type("\u00e9").function(1);
  run();
  EXPECT_EQ(slotRecord(folder, 1).studentName, fitToWidth("M\u00fcller, Zo\u00e9", 40));

  useStudents(kThree);
  // Cole (slot 2, third in the list) becomes Ávila: among the A's, after Adams.
  term.function(3).right().right().function(1);
  for (int n = 0; n < 8; ++n) term.backspace();
  term.type("\u00e1vila, Cy").function(1).function(1);
  run();
  EXPECT_EQ(slotRecord(folder, 2).studentName, fitToWidth("\u00c1vila, Cy", 40));
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al ", 0, 7)) << term.dump();
  // Ordering by plain character codes would put this name after every unaccented one, behind
  // Baker.
  EXPECT_TRUE(term.shows(6, 40, "\u00c1vila, Cy ", 7));
  EXPECT_TRUE(term.shows(7, 1, "Baker, Bea ", 7));
}

TEST_F(AlterStudent, RefusesANameThatWouldEmptyTheSlotAndKeepsTheForm) {
  struct Case {
    const char* keys;
    std::string_view message;
  };
  // The first name is typed with a small "s" and goes on past "Student", so neither the case nor
  // the longer word gets it through. The second case leaves the field empty.
  for (const Case& c :
       {Case{"\bstudents, Al", "A name may not begin with \"Student\": the roster reads that as an empty slot."},
        Case{"", "Type the student's name first: a student needs a name."}}) {
    useStudents(kThree);
    term.function(3).function(1);
    for (int n = 0; n < 9; ++n) term.backspace();
    term.type(c.keys).function(1);
    run();
    EXPECT_TRUE(term.shows(kFormMessageRow, 1, c.message, 6)) << c.keys << "\n" << term.dump();
    EXPECT_EQ(folder.read(kRosterFile), before);
    EXPECT_TRUE(term.shows(3, 27, "Alter Student Information", 3));
  }
}

TEST_F(AlterStudent, AFailedWriteIsToldAndNothingChanges) {
  useStudents(kThree);
  // Armed after useStudents, so that opening and loading the roster are already done and the fault
  // falls on the save.
  faulty.failAt(1, EIO);
  term.function(3).function(1).down();
  for (int n = 0; n < 8; ++n) term.backspace();
  term.type("1/2/13").function(1);
  run();
  EXPECT_TRUE(term.shows(kFormMessageRow, 1, "Not saved. Cannot write roster.dat: Input/output error.", 6))
      << term.dump();
  EXPECT_EQ(folder.read(kRosterFile), before);
  // The typed date is still in the active field, so the teacher can try again without retyping.
  EXPECT_TRUE(term.shows(8, 27, "1/2/13", 0, 7)) << "the form is kept";
}

}  // namespace
}  // namespace tw
