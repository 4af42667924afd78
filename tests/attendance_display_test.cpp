// The attendance display as the teacher meets it: the student selection
// (without the clock), one student's codes by roster slot on four pages,
// their colours and page keys, and the way back.
#include "main/attendance_display.h"

#include <gtest/gtest.h>

#include "tests/attendance_screen_fixture.h"

namespace tw {
namespace {

using namespace test;

// Sorted: 1 Adams (slot 7), 2 Baker (2), 3 Cole (5), 4 Diaz (4), 5 Evans (3), 6 Fox (6), 7 Gray (1).
const std::vector<std::string> kSeven{"Gray, Gil", "Baker, Bea", "Evans, Eve", "Diaz, Dan",
                                      "Cole, Cy",  "Fox, Fay",   "Adams, Al"};
const char* const kSelectionHelp = "ESC to return             Cursor keys to select                F1 - Display";

// Pages are numbered from 1 as on the screen, while the array counts from 0. There is no range
// check, so n must be 1 to 4.
const CellPage& displayPage(int n) { return pages::kDisplayPages[static_cast<size_t>(n - 1)]; }

// Display tests on seven students whose name order differs from their slot order, so that reading
// codes by list position instead of by roster slot shows up as wrong codes.
class AttendanceDisplay : public AttendanceScreens {
 protected:
  void SetUp() override {
    useStudents(kSeven);
    // Adams (slot 7) has codes; the slots beside it hold others, which must not show.
    writeYear({{1, 7, "Pr"},
               {50, 7, "Pr"},
               {95, 7, "Ab"},
               {200, 7, "Pr"},
               {366, 7, "Ho"},
               {50, 6, "Ta"},
               {50, 8, "Hd"},
               {2, 1, "Cf"}});
  }
  // Adams's code on a day, as SetUp wrote it.
  static std::string adamsCode(int record) {
    // Repeats the slot 7 entries of SetUp, so the two lists have to be changed together. A day
    // without an entry gives "--", as writeYear fills it.
    for (auto [r, code] : {std::pair{1, "Pr"}, {50, "Pr"}, {95, "Ab"}, {200, "Pr"}, {366, "Ho"}})
      if (r == record) return code;
    return "--";
  }
  // Gives the place in the sorted list, counted from 1, not the roster slot. It depends on table,
  // so the screen must have been drawn from the students now loaded.
  int highlightedStudent(const MemoryTerminal& t) const { return highlightedOf(t, twoColumnPlaces(table.count(), 6)); }
  // The cell of a record on a page: "MM/DD/YY" and a blank in the date colour, the code in colour 2.
  static bool showsDay(const MemoryTerminal& t, int page, int record, const std::string& code, int dateColour) {
    Position at = displayPage(page).place(record);
    // The date takes eight columns and the blank a ninth, so the code starts at column + 9: for
    // record 1, the date is in columns 1 to 8 and the code in 10 and 11.
    return t.shows(at.row, at.column, calendarDate(2026, record) + " ", dateColour) &&
           t.shows(at.row, at.column + 9, code, colour::Green);
  }
};

TEST_F(AttendanceDisplay, TheSelectionListsTheStudentsAndWaitsWithoutTheClock) {
  term.function(1);
  run();
  EXPECT_TRUE(term.shows(3, 31, "Attendance Records", colour::Cyan));
  EXPECT_TRUE(term.shows(25, 1, kSelectionHelp, colour::Red));
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al ", colour::Black, colour::White));
  EXPECT_TRUE(term.shows(6, 40, "Baker, Bea ", colour::White));
  EXPECT_TRUE(term.shows(9, 1, "Gray, Gil ", colour::White));
  // Seven students, two to a row, fill rows 6 to 9; the rows on either side must stay blank.
  EXPECT_EQ(term.line(5), "");
  EXPECT_EQ(term.line(10), "");
  EXPECT_EQ(term.text(1, 71, 8), "        ") << "no clock while it waits";
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1]);
}

// Left and Right step by one entry and wrap at the ends; Up and Down step by two, staying in the
// column. With five students, "Down Down Up" goes 1, 3, 5, 3. Up from the top row wraps to the
// last two entries, 1 to 4 and 2 to 5, while Down past the end goes to entry 1, as from 4 in "Left
// Left Down". With one student every move stays put.
TEST_F(AttendanceDisplay, SelectionMovesAndKeysThatDoNothing) {
  struct Case {
    std::vector<std::string> students;
    const char* keys;
    int to;
  } cases[] = {
      {{"A", "B", "C", "D", "E"}, "Up", 4},
      {{"A", "B", "C", "D", "E"}, "Right Up", 5},
      {{"A", "B", "C", "D", "E"}, "Left Left Down", 1},
      {{"A", "B", "C", "D", "E"}, "Left Down", 1},
      {{"A", "B", "C", "D", "E"}, "Left Right", 1},
      {{"A", "B", "C", "D", "E"}, "Down Down Up", 3},
      {{"A"}, "Up", 1},
      {{"A"}, "Down Left Right", 1},
      {{"A", "B", "C", "D", "E"}, "Right R H P K M A F7 F2", 2},
  };
  for (const Case& c : cases) {
    useStudents(c.students);
    // A new screen for each case keeps keys and text of the case before out of this one.
    auto fresh = freshScreen();
    fresh.term.function(1);
    fresh.term.keys(c.keys);
    run(fresh.p);
    EXPECT_EQ(highlightedStudent(fresh.term), c.to) << c.students.size() << " students\n" << fresh.term.dump();
    EXPECT_TRUE(fresh.term.shows(25, 1, kSelectionHelp, colour::Red));
  }
}

TEST_F(AttendanceDisplay, PageOneShowsTheCodesOfTheStudentsRosterSlot) {
  // The first F1 picks the display from the menu, the second opens the highlighted student, Adams.
  term.function(1).function(1);
  run();
  // The label is 15 characters and the name 40, blanks included, which makes the 55 columns read
  // here.
  EXPECT_EQ(term.text(4, 1, 55), "Student name = " + table.entry(1).name) << "the full 40-character name";
  EXPECT_TRUE(term.shows(4, 1, "Student name = ", colour::Brown));
  EXPECT_TRUE(term.shows(4, 16, table.entry(1).name, colour::Cyan));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return        F2 - Summary display      F7 - Next page", colour::Red));
  EXPECT_TRUE(showsDay(term, 1, 1, "Pr", colour::Brown)) << term.dump();
  EXPECT_TRUE(showsDay(term, 1, 2, "--", colour::White)) << "slot 1's Cf is another student's";
  EXPECT_TRUE(showsDay(term, 1, 50, "Pr", colour::Brown));
  EXPECT_TRUE(showsDay(term, 1, 95, "Ab", colour::Brown));
  EXPECT_EQ(term.text(5, 1, 11), "09/01/26 Pr");
  // Rows 5 to 23 hold five days each, 19 * 5 = 95, so record 95 closes the page.
  EXPECT_EQ(term.text(23, 60, 11), "12/04/26 Ab");
  // The cells start at columns 1, 15, 30, 45 and 60, which is why the first gap is a blank
  // narrower than the others.
  EXPECT_EQ(term.line(5), "09/01/26 Pr   09/02/26 --    09/03/26 --    09/04/26 --    09/05/26 --");
  EXPECT_EQ(term.line(24), "");
}

TEST_F(AttendanceDisplay, EachPageItsDaysHelpAndDateColours) {
  struct Case {
    int page;
    const char* keys;  // from page 1
    const char* help;
  } cases[] = {
      {2, "F7", "ESC to return    F2 - Summary display     F7 - Next Page    F8 - Previous page"},
      {3, "F7 F", "ESC to return    F2 - Summary display     F7 - Next page    F8 - Previous page"},
      {4, "F7 F7 F7", "ESC to return    F2 - Summary display                       F8 - Previous page"},
      {4, "F7 F7 F7 F7", "ESC to return    F2 - Summary display                       F8 - Previous page"},
      {3, "F7 F7 F7 F8", "ESC to return    F2 - Summary display     F7 - Next page    F8 - Previous page"},
      {1, "F7 B", "ESC to return        F2 - Summary display      F7 - Next page"},
      {1, "F8 F1 R f", "ESC to return        F2 - Summary display      F7 - Next page"},
  };
  // F7 and "F" go forward, F8 and "B" go back, and both directions stop at the end pages instead
  // of wrapping. A small "f" does nothing.
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.function(1).function(1);
    fresh.term.keys(c.keys);
    run(fresh.p);
    const CellPage& page = displayPage(c.page);
    EXPECT_EQ(fresh.term.line(25), c.help) << c.page;
    for (int record : {page.first, page.first + 1, page.last}) {
      std::string code = adamsCode(record);
      // The date of a coded day turns brown on pages 1 and 2; on pages 3 and 4 dates stay white
      // whatever the code.
      int dateColour = c.page <= 2 && code != "--" ? colour::Brown : colour::White;
      EXPECT_TRUE(showsDay(fresh.term, c.page, record, code, dateColour)) << c.page << " " << record << "\n"
                                                                          << fresh.term.dump();
    }
  }
  // Page 3: record 200 is coded but its date stays in colour 7; page 4 ends with 366 alone on row 21.
  auto three = freshScreen();
  three.term.function(1).function(1).function(7).function(7);
  run(three.p);
  EXPECT_TRUE(showsDay(three.term, 3, 200, "Pr", colour::White)) << three.term.dump();
  // The year has 366 records, with record 182 kept for February 29, so March 9 is record 191 and
  // not 190.
  EXPECT_EQ(three.term.text(5, 1, 8), "03/09/27");
  EXPECT_EQ(three.term.text(23, 60, 8), "06/11/27");
  auto four = freshScreen();
  four.term.function(1).function(1).function(7).function(7).function(7);
  run(four.p);
  EXPECT_EQ(four.term.text(20, 1, 8), "08/26/27");
  EXPECT_EQ(four.term.text(20, 60, 8), "08/30/27");
  EXPECT_EQ(four.term.line(21), "08/31/27 Ho");
  EXPECT_TRUE(four.term.shows(21, 1, "08/31/27 ", colour::White));
  EXPECT_EQ(four.term.line(22), "");
}

TEST_F(AttendanceDisplay, EscFromAPageGoesBackToTheSelectionOnTheFirstStudent) {
  term.function(1).right().right().function(1).function(7).esc();
  run();
  EXPECT_TRUE(term.shows(25, 1, kSelectionHelp, colour::Red)) << term.dump();
  // Cole, the third entry, was opened, yet the selection starts over at the top instead of
  // remembering the choice.
  EXPECT_EQ(highlightedStudent(term), 1);
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1]);

  auto fresh = freshScreen();
  fresh.term.function(1).right().right().function(1);
  run(fresh.p);
  EXPECT_EQ(fresh.term.line(4), "Student name = Cole, Cy");
  EXPECT_TRUE(showsDay(fresh.term, 1, 1, "--", colour::White)) << "Cole (slot 5) has no codes";

  auto menu = freshScreen();
  menu.term.function(1).function(1).esc().esc();
  run(menu.p);
  EXPECT_TRUE(menu.term.shows(7, 25, "F1 - Display Attendance Records", colour::Cyan));
  // The menu has its standard F1 text back, which the selection had taken away.
  EXPECT_EQ(menu.term.bindingsWhenIdle().byKey[1], std::optional<std::string>("R"));
}

}  // namespace
}  // namespace tw
