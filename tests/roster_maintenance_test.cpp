// Roster maintenance as the teacher meets it: the menu and its notes, the
// hand-over to kelo2, the roster list with its moves, and the student
// information screen.
#include "main/roster_maintenance.h"

#include <gtest/gtest.h>

#include "common/screens/screen.h"
#include "tests/accented_names.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"
#include "tests/support/screen_places.h"

namespace tw {
namespace {

using namespace test;

// Five students, added out of name order; sorted they are
// 1 Adams (slot 4), 2 Baker (slot 2), 3 Cole (slot 5), 4 Diaz (slot 1), 5 Evans (slot 3).
const std::vector<std::string> kFive{"Diaz, Dan", "Baker, Bea", "Evans, Eve", "Adams, Al", "Cole, Cy"};
// Entry k of the list is element k - 1 here, as entries count from 1.
const std::vector<std::string> kFiveSorted{"Adams, Al", "Baker, Bea", "Cole, Cy", "Diaz, Dan", "Evans, Eve"};

// The roster list from row 6, two to a row.
Position listPosition(int entry) { return twoColumnPlace(entry, 6); }

// Joins the roster in the folder, the table loaded from it and a scripted screen. A test first
// sets up a roster, then queues keys on term and calls run, as often as it likes. Each run enters
// the menu from its start, so every script of keys begins at the menu, even if the run before
// stopped in the list; roster and table carry over.
class RosterMaintenance : public ::testing::Test, protected ScreenBench {
 protected:
  // The file must be written before it is opened, since opening an absent roster creates an empty
  // one. loadRosterTable gives back an error if there is one, so false means success. May be
  // called again in a test to replace the roster and the table.
  void useRoster(const std::vector<RosterRecord>& students) {
    writeRoster(folder, students);
    roster = RosterFile::open(p.fs);
    ASSERT_TRUE(roster);
    ASSERT_FALSE(loadRosterTable(*roster, table));
  }
  void useStudents(const std::vector<std::string>& names) { useRoster(studentsNamed(names)); }
  // Enters the menu as kelo does (keys bound at start-up) and runs it until it
  // waits for a key the script does not have, returns or hands over.
  void run() {
    // Needed before every run, not just the first: a run that stopped in the list left F1 unbound,
    // and the menu relies on F1 typing its letter.
    term.bindStandardKeys();
    MainSession session{p, *roster, table};
    runUntilIdle([&] {
      // A hand-over to another program leaves the menu as an exception. It is caught here so that
      // the test can go on and look at the screen and the files; returned then stays as it was.
      try {
        rosterMaintenanceMenu(session);
        returned = true;
      } catch (const HandedOver&) {
      }
    });
  }

  // Empty until useRoster has opened the file; run dereferences it without a check, so a roster
  // has to be set up first.
  std::optional<RosterFile> roster;
  RosterTable table;
  // Set when the menu itself returns, which tells that apart from waiting for a key and from
  // handing over. No run sets it back to false.
  bool returned = false;
};

TEST_F(RosterMaintenance, MenuShowsItsFrameAndTheNotesForTheCount) {
  struct Case {
    int students;
    // The count is right-aligned in two places, hence the blank before 0 and 5.
    std::string countLine, f1, f2, f3;
  };
  for (const Case& c : {
           Case{0, " 0", "F1 - Display Roster (no students to display)", "F2 - Add a Student",
                "F3 - Alter Student Data (no students to alter)"},
           Case{5, " 5", "F1 - Display Roster", "F2 - Add a Student", "F3 - Alter Student Data"},
           Case{36, "36", "F1 - Display Roster", "F2 - Add a Student (Database is full)", "F3 - Alter Student Data"},
       }) {
    std::vector<RosterRecord> students;
    for (int n = 1; n <= c.students; ++n) students.push_back(studentRecord("Pupil " + std::to_string(n)));
    // Replaces the roster within the same test, so each round draws over the screen left by the
    // one before.
    useRoster(students);
    run();
    EXPECT_TRUE(term.shows(1, titleColumn(), "Tallywick", 2)) << term.dump();
    EXPECT_TRUE(term.shows(2, 35, "12-23-2026", 7));
    EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", 3));
    EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
    EXPECT_TRUE(term.shows(5, 1, "There are currently " + c.countLine + " students listed on this class roster.", 6));
    // Columns 29 to 80 are 52 places. Comparing them all shows that the longer note from the round
    // with no students has gone when the round with five draws its shorter line.
    EXPECT_EQ(term.text(7, 29), fitToWidth(c.f1, 52)) << c.students;
    EXPECT_TRUE(term.shows(7, 29, c.f1, 3));
    EXPECT_TRUE(term.shows(8, 29, c.f2, 3)) << c.students << "\n" << term.dump();
    EXPECT_TRUE(term.shows(9, 29, c.f3, 3));
    // The line from column 1: 28 blanks bring the entry to column 29, and nothing may follow it.
    EXPECT_EQ(term.line(8), std::string(28, ' ') + c.f2);
  }
}

TEST_F(RosterMaintenance, WithNoStudentsF1IsIgnoredAndF2HandsOverToKelo2WithRunState3) {
  useStudents({});
  term.function(1).type("r");
  run();
  // Both keys were taken and ignored. Keys still waiting would mean that the menu had stopped
  // reading, and the unchanged screen would then prove nothing.
  EXPECT_EQ(term.keysLeft(), 0u);
  EXPECT_TRUE(term.shows(7, 29, "F1 - Display Roster (no students to display)", 3)) << term.dump();
  EXPECT_EQ(term.line(25), "ESC to return");

  term.function(2);
  run();
  EXPECT_EQ(launcher.last(), "kelo2");
  // The run state is a line of text ended by carriage return and line feed.
  EXPECT_EQ(folder.read("kelo.sta"), "3\r\n");
  // The roster was closed first; the screen is left for kelo2 to clear.
  RosterRecord record;
  // read gives back an error when it fails, so a value here means that slot 1 could no longer be
  // read through this object.
  EXPECT_TRUE(roster->read(1, record).has_value());
  EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", 3));
}

// The count of students equals the number of slots, so there is no place for another. F2 must then
// neither start a program nor leave a run state behind, but the keys still have to be consumed.
TEST_F(RosterMaintenance, WithAFullRosterF2DoesNothing) {
  std::vector<RosterRecord> students;
  for (int n = 1; n <= kRosterSlots; ++n) students.push_back(studentRecord("Pupil " + std::to_string(n)));
  useRoster(students);
  term.function(2).type("A");
  run();
  EXPECT_EQ(launcher.last(), "");
  EXPECT_FALSE(folder.exists("kelo.sta"));
  EXPECT_EQ(term.keysLeft(), 0u);
}

TEST_F(RosterMaintenance, ARunStateThatCannotBeWrittenIsToldAndKeloGoesOn) {
  useStudents(kFive);
  faulty.failAt(1, ENOSPC);  // the first change after the roster was opened: writing kelo.sta
  term.function(2);
  run();
  EXPECT_EQ(launcher.last(), "");
  // The message must name both the file and the system's reason, so the two are looked for
  // separately.
  EXPECT_NE(term.line(20).find("kelo.sta"), std::string::npos) << term.dump();
  EXPECT_NE(term.line(20).find("No space left on device"), std::string::npos);
  EXPECT_EQ(term.cell(20, 1).foreground, colour::Brown);
  // The roster is open again: the list and a student's information still work.
  term.function(1).function(1);
  run();
  EXPECT_TRUE(term.shows(7, 15, fitToWidth("Adams, Al", 40), 7)) << term.dump();
}

TEST_F(RosterMaintenance, TheListShowsTheStudentsSortedOverTheMenu) {
  useStudents(kFive);
  term.function(1);
  run();
  for (int k = 1; k <= 5; ++k) {
    // Two entries share a row from row 6 on: 1 and 2 stand in row 6, 3 and 4 in row 7, and 5 alone
    // in row 8.
    Position at = listPosition(k);
    // The list opens with entry 1 selected, shown as black on white; the others are white on
    // black.
    int fg = k == 1 ? colour::Black : colour::White;
    int bg = k == 1 ? colour::White : colour::Black;
    EXPECT_TRUE(term.shows(at.row, at.column, kFiveSorted[static_cast<size_t>(k - 1)] + " ", fg, bg)) << k << "\n"
                                                                                                      << term.dump();
  }
  // Rows 6 to 9 were blanked: the menu entries are gone, the frame stays.
  EXPECT_EQ(term.line(8), "Evans, Eve");
  // Five names end in row 8, so row 9, where the menu had its F3 entry, has to be blank.
  EXPECT_EQ(term.line(9), "");
  EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", 3));
  EXPECT_TRUE(term.shows(5, 1, "There are currently  5", 6));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
  EXPECT_TRUE(term.shows(25, 25, "Cursor keys to select          F1 - Display Info", 4));
  // In the menu F1 is bound to type "R". Without that binding the list can tell F1 from a typed R,
  // which it ignores.
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1].has_value()) << "F1 unbound in the list";
}

TEST_F(RosterMaintenance, TheListShowsAccentedNamesWholeAmongTheirLettersAndBadBytesAsBlanks) {
  // Stored in reverse, so that the order on the screen can only come from sorting.
  std::vector<std::string> names(kNamesInListOrder.rbegin(), kNamesInListOrder.rend());
  // A name written in another code page (Latin-1), one cut inside its last letter.
  names.push_back("Z\xfcrich, Al");
  // 39 letters and the first byte of a two-byte letter make exactly the 40 bytes of the name
  // field, as a name cut by bytes would.
  names.push_back(std::string(39, 'Y') + "\xc3");
  useStudents(names);
  term.function(1);
  run();
  std::vector<std::string> shown = kNamesInListOrder;
  shown[7] = "Montgomery-Fitzgeralds, Annabelle Desi";  // 39 letters cut to the list's 38
  // The name of Ys belongs before the last two names of the shared list. It shows 38 of its
  // letters, so the broken byte in place 40 is never reached.
  shown.insert(shown.end() - 2, std::string(38, 'Y'));
  // The byte FC is not valid UTF-8 on its own, so a blank stands in its place, and the name sorts
  // to the end.
  shown.push_back("Z rich, Al");
  for (size_t k = 1; k <= shown.size(); ++k) {
    Position at = listPosition(static_cast<int>(k));
    // The blank after the name makes sure that the text stops there and is not the start of
    // something longer.
    EXPECT_TRUE(beginsWith(term.text(at.row, at.column), shown[k - 1] + " ")) << k << "\n" << term.dump();
  }
}

// With five entries in two columns, up and down move by 2. Up wraps by the count: from 1 it goes
// to 1 - 2 + 5 = 4, and from 2 to 5. Down does not: past the end it goes to entry 1, from 4 and
// from 5 alike, where counting on would take 5 to 2. Left and right step by 1 and wrap at both
// ends.
TEST_F(RosterMaintenance, CursorKeysMoveTheSelectionWithTheWrapRules) {
  struct Case {
    const char* what;
    std::vector<RawKey::Kind> keys;
    int selected;
  };
  using K = RawKey::Kind;
  for (const Case& c : {
           Case{"up from entry 1", {K::Up}, 4},
           Case{"up from entry 2", {K::Right, K::Up}, 5},
           Case{"up from entry 3", {K::Down, K::Up}, 1},
           Case{"down from entry 1", {K::Down}, 3},
           Case{"down from entry 4", {K::Right, K::Right, K::Right, K::Down}, 1},
           Case{"down from entry 5", {K::Left, K::Down}, 1},
           Case{"right from entry 5", {K::Left, K::Right}, 1},
           Case{"left from entry 1", {K::Left}, 5},
           Case{"right along a row and down", {K::Right, K::Down}, 4},
           Case{"letters and other keys change nothing", {K::Home, K::PageDown}, 1},
       }) {
    // A new screen, folder and roster for each case, so no highlight or selection from the case
    // before can be taken for this one's. The folder has to hold its roster before
    // RosterFile::open looks for it.
    auto screen = freshScreen();
    TempFolder fresh;
    writeRoster(fresh, studentsNamed(kFive));
    std::optional<RosterFile> file = RosterFile::open(screen.p.fs);
    RosterTable students;
    ASSERT_FALSE(loadRosterTable(*file, students));
    MainSession session{screen.p, *file, students};
    screen.term.bindStandardKeys();
    screen.term.function(1);
    for (K key : c.keys) screen.term.press(RawKey::of(key));
    // Typed at the end of every case: neither letter may move the selection or leave the list.
    screen.term.type("xR");
    runUntilIdle([&] { rosterMaintenanceMenu(session); });
    // Becomes the highlighted entry's number. A second highlighted entry turns it into -1, which
    // no case expects, and with none it stays 0.
    int found = 0;
    for (int k = 1; k <= 5; ++k) {
      Position at = listPosition(k);
      const std::string name = kFiveSorted[static_cast<size_t>(k - 1)];
      if (screen.term.shows(at.row, at.column, name, colour::Black, colour::White))
        found = found ? -1 : k;
      else
        EXPECT_TRUE(screen.term.shows(at.row, at.column, name + " ", colour::White)) << c.what << " " << k;
    }
    EXPECT_EQ(found, c.selected) << c.what << "\n" << screen.term.dump();
  }
}

TEST_F(RosterMaintenance, WithOneStudentCursorKeysKeepTheSelectionAndF1ShowsThatStudent) {
  useStudents({"Lee, Ann"});
  // With one entry every move wraps back to it, in all four directions.
  term.function(1).up().down().left().right();
  run();
  EXPECT_EQ(highlightedOf(term, twoColumnPlaces(1, 6)), 1) << term.dump();
  EXPECT_EQ(term.keysLeft(), 0u);
  term.function(1).up().function(1);
  run();
  EXPECT_TRUE(term.shows(7, 1, "Student name: ", 6)) << term.dump();
  EXPECT_TRUE(term.shows(7, 15, fitToWidth("Lee, Ann", 40), 7));
}

TEST_F(RosterMaintenance, CapitalRDoesNothingInTheListOnlyF1OpensTheInformation) {
  useStudents(kFive);
  term.function(1).right().type("R");
  run();
  EXPECT_TRUE(term.shows(6, 40, "Baker, Bea", 0, 7)) << term.dump();
  // The information screen has the zip code in row 12, so an empty row shows that the list is
  // still there.
  EXPECT_EQ(term.line(12), "");
  term.function(1).right().type("R").function(1);
  run();
  EXPECT_TRUE(term.shows(7, 15, fitToWidth("Baker, Bea", 40), 7)) << term.dump();

  // Leaving the list binds F1 again, and "R" on the menu opens the list.
  term.function(1).esc();
  run();
  // F1 types "R" again once the list is left; without this the menu would no longer react to F1.
  EXPECT_EQ(term.bindings().byKey[1], "R");
  term.function(1).esc().type("R");
  run();
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al", 0, 7)) << term.dump();
  // Row 7 holds names of the list now, so the menu's first entry must be gone from it.
  EXPECT_EQ(term.line(7).find("F1 - Display Roster"), std::string::npos);
}

TEST_F(RosterMaintenance, InformationScreenShowsTheWholeSlotAndTakesOnlyEsc) {
  RosterRecord baker = studentRecord("Baker, Bea", "(937) 555-0101");
  std::vector<RosterRecord> students = studentsNamed(kFive);
  // Element 1 is slot 2, and Baker is also second by name. The telephone differs from the
  // fixture's usual one, so the value on the screen must come from this very slot.
  students[1] = baker;
  useRoster(students);
  term.function(1).right().function(1);
  // The keys before run stops are letters, F1, the cursor keys and Enter; none of them may change
  // the screen checked below.
  term.type("xA").function(1).down().up().enter();
  run();
  EXPECT_TRUE(term.shows(1, titleColumn(), "Tallywick", 2)) << term.dump();
  EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", 3));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
  EXPECT_EQ(term.line(5), "") << "no count line on this screen";
  struct Line {
    int row;
    std::string label, value;
  };
  for (const Line& line : {Line{7, "Student name: ", baker.studentName}, Line{8, "Date of birth: ", baker.birthDate},
                           Line{9, "Male / Female: ", baker.sex}, Line{10, "Street address: ", baker.streetAddress},
                           Line{11, "City, State: ", baker.cityState}, Line{12, "Zip: ", baker.zipCode},
                           Line{13, "Telephone #: ", baker.telephone}, Line{14, "Contact name: ", baker.contactName}}) {
    EXPECT_TRUE(term.shows(line.row, 1, line.label, 6)) << line.label;
    // The value starts right after its label: "Student name: " has 14 characters, so the name
    // begins in column 15.
    EXPECT_TRUE(term.shows(line.row, 1 + static_cast<int>(line.label.size()), line.value, 7)) << line.label;
  }
  // Rows 6 and 15 frame the eight fields, so nothing may be left there of the list or the menu.
  EXPECT_EQ(term.line(6), "");
  EXPECT_EQ(term.line(15), "");

  // ESC: back to the list, the frame and count line drawn again, entry 1 selected.
  term.function(1).right().function(1).esc();
  run();
  EXPECT_TRUE(term.shows(5, 1, "There are currently  5", 6)) << term.dump();
  EXPECT_TRUE(term.shows(25, 25, "Cursor keys to select", 4));
  // Baker was entry 2, but the list starts over at entry 1 and does not remember the choice.
  EXPECT_EQ(highlightedOf(term, twoColumnPlaces(5, 6)), 1);
  EXPECT_EQ(term.line(12), "");
  // One ESC goes back one step, to the list, and not out of the menu.
  EXPECT_FALSE(returned);
}

TEST_F(RosterMaintenance, EscLeavesTheListForTheMenuAndTheMenuForTheMainMenu) {
  useStudents(kFive);
  term.function(1).down().esc();
  run();
  EXPECT_TRUE(term.shows(7, 29, "F1 - Display Roster", 3)) << term.dump();
  EXPECT_EQ(term.line(25), "ESC to return");
  EXPECT_EQ(term.foreground(), colour::Black) << "waiting in the menu again";
  // The new run starts in the menu, so this single ESC is enough to return from it.
  term.esc();
  run();
  EXPECT_TRUE(returned);
}

TEST_F(RosterMaintenance, AlterSaysOnTheMenuThatTheInformationWasSavedUntilTheNextKey) {
  useStudents(kFive);
  // F3 opens the list, right goes to Baker, and the first F1 opens the information. Down leads to
  // the next field, where a character is replaced, and the last F1 saves.
  term.function(3).right().function(1).down().backspace().type("2").function(1);
  run();
  EXPECT_TRUE(term.shows(20, 1, "The information of Baker, Bea was saved.", 6)) << term.dump();
  EXPECT_TRUE(term.shows(9, 29, "F3 - Alter Student Data", 3));
  // Saves once more, this time without an edit; the x is then the first key after the message.
  term.function(3).right().function(1).function(1).type("x");
  run();
  EXPECT_EQ(term.line(20), "") << "gone at the next key\n" << term.dump();
  EXPECT_EQ(term.keysLeft(), 0u);

  // Left without saving: nothing is said.
  term.function(3).function(1).esc().esc();
  run();
  EXPECT_EQ(term.line(20), "") << term.dump();
}

}  // namespace
}  // namespace tw
