// The shared screen pieces: frame, clock wait, selection lists, count line.
#include <gtest/gtest.h>

#include "common/screens/screen.h"
#include "common/text/picture.h"
#include "tests/support/memory_terminal.h"

namespace tw {
namespace {

using test::MemoryTerminal;
using test::runUntilIdle;

TEST(Frame, TitleDateScreenTitleAndHelpLine) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  // A coloured background is laid down first, so that the black cell checked at the end proves
  // that drawFrame clears the screen itself.
  term.setColour(3, 5);
  term.clear();
  // The frame's values are the screen title, its column, the help line and that line's row: 31 and
  // 25 come back in the checks on rows 3 and 25. The row can be left out, as the attendance frame
  // further down does.
  drawFrame(term, clock, Frame{"Roster Maintenance", 31, "ESC to return", 25});
  EXPECT_EQ(centredColumn("Tallywick"), 35);
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", 2));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", 7));
  EXPECT_TRUE(term.shows(3, 31, "Roster Maintenance", 3));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
  EXPECT_EQ(term.cell(10, 10).background, 0) << "cleared to black";
}

TEST(ClockWait, ShowsTheTimeParksAndHandsOverTheKey) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23, 9, 5, 7);
  // The script gives two waits that run out and then a key. clockWait must go round again after
  // each timeout and return on the key, which makes the three waits counted below.
  term.timeout().timeout().type("x");
  EXPECT_EQ(clockWait(term, clock, Position{14, 1}), "x");
  EXPECT_TRUE(term.shows(1, 71, "09:05:07", 7));
  // The wait leaves black on black as the current colour, so whoever writes next has to set a
  // colour first or the text cannot be seen.
  EXPECT_EQ(term.foreground(), 0);
  EXPECT_EQ(term.background(), 0);
  EXPECT_EQ(term.waits(), 3);
}

// A clock whose second turns just after the first time it is read: the wait
// then begins with a whole second to go.
class TurningClock final : public Clock {
 public:
  // The first read gives 10:30:00 and every later one 10:30:01, as if the second had turned
  // between showing the time and starting to wait.
  std::tm now() const override {
    FixedClock at(2026, 12, 23, 10, 30, reads_++ == 0 ? 0 : 1);
    return at.now();
  }
  // A full second is reported on each call. A wait that trusted this number without reading the
  // time again would sit through it with 10:30:00 on the screen.
  int msToNextSecond() const override { return 1000; }

 private:
  // Counts the calls of now(), which is const; hence mutable.
  mutable int reads_ = 0;
};

TEST(ClockWait, ASecondThatTurnsWhileTheTimeIsShownIsNotMissed) {
  MemoryTerminal term;
  TurningClock clock;
  // No key is scripted, so clockWait has nothing to return and runUntilIdle is expected to answer
  // false. What counts is the time left on the screen by then.
  EXPECT_FALSE(runUntilIdle([&] { clockWait(term, clock, Position{14, 1}); }));
  EXPECT_TRUE(term.shows(1, 71, "10:30:01", 7)) << "the whole wait would show the second before";
}

TEST(ClockWait, AnUnusedKeyChangesNothingButTheClock) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  drawFrame(term, clock, Frame{"Attendance Records", 31, "ESC to return"});
  std::string before = term.dump();
  term.type("q");
  clockWait(term, clock, Position{12, 1});
  std::string after = term.dump();
  // Both dumps are compared from their first line break on. That leaves out the top row, where
  // clockWait writes the time and the two must differ.
  EXPECT_EQ(before.substr(before.find('\n')), after.substr(after.find('\n')));
}

TEST(StudentCountLine, CountsBelowTenGetALeadingBlank) {
  MemoryTerminal term;
  // The 5 passed here is the count, not the row: the call with 36 draws on row 5 as well. Padding
  // to two places keeps both texts the same length, so the second covers the first completely.
  drawStudentCountLine(term, 5);
  EXPECT_TRUE(term.shows(5, 1, "There are currently  5 students listed on this class roster.", 6));
  drawStudentCountLine(term, 36);
  EXPECT_EQ(term.line(5), "There are currently 36 students listed on this class roster.");
}

TEST(Menu, EntriesWithNotesInCyan) {
  MemoryTerminal term;
  // The column is shared, while each entry brings its own row. Key and label are joined by " - ",
  // and a note follows as it is, so it has to carry its own leading blank.
  drawMenu(term, 29, {{7, "F1", "Display Roster", " (no students to display)"}, {12, "ESC", "Exit Program"}});
  EXPECT_TRUE(term.shows(7, 29, "F1 - Display Roster (no students to display)", 3));
  EXPECT_TRUE(term.shows(12, 29, "ESC - Exit Program", 3));
}

TEST(SelectionList, RewritesThePreviousItemAndHighlightsTheSelected) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  SelectionList list;
  list.items = {{{6, 1}, "Adams, Zoe "}, {{6, 40}, "Brown, Al "}};
  list.writeAll(term);
  // Items are numbered from 1 here: previous 1 is Adams and selected 2 is Brown.
  list.previous = 1;
  list.selected = 2;
  // Adams is drawn in highlight colours, twelve cells wide where the item has eleven characters.
  // All twelve return to normal only if the item is rewritten with one more blank behind it, which
  // covers column 12.
  term.setColour(0, 7);
  term.writeAt(6, 1, "Adams, Zoe  ");  // as if highlighted before
  term.type("x");
  EXPECT_EQ(list.highlightAndWait(term, clock), "x");
  EXPECT_TRUE(term.shows(6, 1, "Adams, Zoe  ", 7));
  EXPECT_TRUE(term.shows(6, 40, "Brown, Al ", 0, 7));
  EXPECT_TRUE(term.shows(1, 71, "10:30:00", 7)) << "waits with the clock";
}

TEST(SelectionList, WithoutTheClockAndWithoutTheBlank) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  SelectionList list;
  list.items = {{{6, 1}, "09/01/96"}, {{6, 11}, "09/02/96"}};
  list.withClock = false;
  list.blankAfterPrevious = false;
  term.setColour(0, 7);
  // The first date fills columns 1 to 8, so this mark stands in the cell where a blank after it
  // would land. With blankAfterPrevious off it has to survive.
  term.writeAt(6, 9, "#");
  list.selected = 2;
  term.type("x");
  list.highlightAndWait(term, clock);
  EXPECT_EQ(term.text(6, 9, 1), "#");
  // An empty top row shows that withClock off keeps the time from being drawn.
  EXPECT_EQ(term.line(1), "");
}

// Every wrap the screens' layouts give, one row per case: the list's moves,
// its count, where the highlight is, the key, and where it lands.
TEST(GridMoves, EveryListAndGridWrapsAsItsLayoutSays) {
  const KeyCode up = extendedKey(72), down = extendedKey(80), left = extendedKey(75), right = extendedKey(77);
  // Cells are numbered from 1 to count, row by row. The by-column moves carry the overshoot round:
  // in 144 cells, 140 down is 148, less 144 is 4, and 3 up is -5, plus 144 is 139. The to-ends
  // moves drop it: 140 down lands on 1 and 6 up on 144.
  struct Case {
    const char* list;
    const GridMoves& moves;
    int count, from;
    KeyCode key;
    int to;
  };
  using namespace gridMoves;
  // Date pages are counted from their first record: page 2's record r is
  // cell r - 144, page 3's cell r - 288.
  const Case cases[] = {
      {"date page 1", kEightAcrossByColumn, 144, 140, down, 4},
      {"date page 1", kEightAcrossByColumn, 144, 3, up, 139},
      {"date page 1", kEightAcrossByColumn, 144, 144, right, 1},
      {"date page 1", kEightAcrossByColumn, 144, 1, left, 144},
      {"date page 2: 284 down to 145", kEightAcrossToEnds, 144, 140, down, 1},
      {"date page 2: 150 up to 288", kEightAcrossToEnds, 144, 6, up, 144},
      {"date page 2: 288 right to 145", kEightAcrossToEnds, 144, 144, right, 1},
      {"date page 3: 290 up to 366", kEightAcrossToEnds, 78, 2, up, 78},
      {"date page 3: 360 down to 289", kEightAcrossToEnds, 78, 72, down, 1},
      {"date page 3: 289 left to 366", kEightAcrossToEnds, 78, 1, left, 78},
      {"item grid", kEightAcrossByColumn, 144, 139, down, 3},
      {"category cells", kFiveAcross, 50, 2, up, 47},
      {"category cells", kFiveAcross, 50, 47, down, 2},
      {"category cells", kFiveAcross, 50, 1, left, 50},
      {"category cells", kFiveAcross, 50, 50, right, 1},
      {"category list", kOneColumn, 10, 10, down, 1},
      {"category list", kOneColumn, 10, 10, right, 1},
      {"category list", kOneColumn, 10, 1, up, 10},
      {"category list", kOneColumn, 10, 1, left, 10},
      {"students, 5", kTwoColumnList, 5, 1, up, 4},
      {"students, 5", kTwoColumnList, 5, 2, up, 5},
      {"students, 5", kTwoColumnList, 5, 4, down, 1},
      {"students, 5", kTwoColumnList, 5, 5, down, 1},
      {"students, 5", kTwoColumnList, 5, 5, right, 1},
      {"students, 5", kTwoColumnList, 5, 1, left, 5},
      {"students, 9", kTwoColumnList, 9, 1, up, 8},
      {"students, 9", kTwoColumnList, 9, 2, up, 9},
      {"students, 9", kTwoColumnList, 9, 9, down, 1},
      {"students, 1", kTwoColumnList, 1, 1, up, 1},
      {"students, 1", kTwoColumnList, 1, 1, down, 1},
      {"students, 1", kTwoColumnList, 1, 1, right, 1},
      {"students, 1", kTwoColumnList, 1, 1, left, 1},
      {"grade grid, 5", kTwoColumnGrid, 5, 4, down, 1},
      {"grade grid, 5", kTwoColumnGrid, 5, 5, down, 2},
      {"grade grid, 5", kTwoColumnGrid, 5, 1, up, 4},
      {"grade grid, 5", kTwoColumnGrid, 5, 2, up, 5},
      {"grade grid, 5", kTwoColumnGrid, 5, 1, left, 5},
      {"grade grid, 1", kTwoColumnGrid, 1, 1, down, 1},
      {"grade grid, 1", kTwoColumnGrid, 1, 1, up, 1},
      {"grade grid, 1", kTwoColumnGrid, 1, 1, right, 1},
      {"not a cursor key", kTwoColumnList, 5, 3, KeyCode("R"), 3},
      {"not a cursor key", kTwoColumnList, 5, 3, extendedKey(59), 3},
  };
  // The two-column layouts differ at the bottom. In a list of 5, down from 5 goes to 1; in a grid
  // of 5 it goes to 7 - 5 = 2. Up is alike in both: from 1 it gives 1 - 2 + 5 = 4. With one cell
  // that sum would be 0, so the result must also be kept within 1 to count. A key that is not a
  // cursor key leaves the cell as it was.
  for (const Case& c : cases)
    EXPECT_EQ(moveInGrid(c.from, c.count, c.moves, c.key), c.to) << c.list << " from " << c.from;
}

TEST(Picture, RightAlignedRoundedWithCommas) {
  struct Case {
    double value;
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {{5, "##", " 5"},
                        {36, "##", "36"},
                        {0, "##", " 0"},
                        {92.45, "###.#", " 92.5"},
                        {100, "###.#", "100.0"},
                        {0.5, "###", "  1"},
                        {1234, "##,###", " 1,234"},
                        {999, "#,###", "  999"},
                        {12.345, "####.##", "  12.35"},
                        {123, "##", "%123"},
                        // The summary's pictures: counts, and percentages in single precision whose halves
                        // round away from zero.
                        {0, "###", "  0"},
                        {366, "###", "366"},
                        {0, "###.#", "  0.0"},
                        {7.0f / 9.0f * 100.0f, "###.#", " 77.8"},
                        {1.0f / 16.0f * 100.0f, "###.#", "  6.3"},
                        {15.0f / 16.0f * 100.0f, "###.#", " 93.8"},
                        {6.25, "###.#", "  6.3"},
                        {0.25, "###.#", "  0.3"},
                        {1.0f / 9.0f * 100.0f, "###.#", " 11.1"},
                        {2.0f / 3.0f * 100.0f, "###.#", " 66.7"},
                        {-6.25, "###.#", " -6.3"}};
  for (const Case& c : cases) EXPECT_EQ(formatPicture(c.value, c.picture), c.shown) << c.value << c.picture;
}

TEST(Picture, TheGradeReportsFigures) {
  struct Case {
    // Single precision results are widened to double and bring their error along: 92.45f arrives
    // as about 92.449997 and must still show as 92.5. Likewise 1.005 is held slightly below its
    // written value and must show as 1.01. Rounding the exact binary value would give 92.4 and
    // 1.00.
    double value;
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {
      // Averages through "###.#": halves away from zero, also as single precision holds them.
      {87.5, "###.#", " 87.5"},
      {0, "###.#", "  0.0"},
      {2.25, "###.#", "  2.3"},
      {-2.25, "###.#", " -2.3"},
      {-0.04, "###.#", "  0.0"},
      {92.45f, "###.#", " 92.5"},
      {(92.4f + 92.5f) / 2, "###.#", " 92.5"},
      {99.95, "###.#", "100.0"},
      // Counts through "##,###" and "#,###".
      {0, "##,###", "     0"},
      {12, "##,###", "    12"},
      {99999, "##,###", "99,999"},
      {12, "#,###", "   12"},
      {1234, "#,###", "1,234"},
      // Grades through "####.##".
      {85, "####.##", "  85.00"},
      {0, "####.##", "   0.00"},
      {1.005, "####.##", "   1.01"},
      {9999.99, "####.##", "9999.99"},
      // Too wide for the picture: "%" and the number in full, never cut.
      {999.95, "###.#", "%1000.0"},
      {1234.5, "###.#", "%1234.5"},
      {100000, "##,###", "%100,000"},
      {10000, "#,###", "%10,000"},
      {9999.995, "####.##", "%10000.00"},
      {12345.678, "####.##", "%12345.68"},
      {123456789, "#,###", "%123,456,789"},
  };
  // Rounding comes before the width is judged: 999.95 becomes 1000.0, which no longer fits "###.#"
  // and so gets the "%". The sign is settled after rounding as well, since -0.04 shows as 0.0
  // without a minus.
  for (const Case& c : cases) EXPECT_EQ(formatPicture(c.value, c.picture), c.shown) << c.value << " " << c.picture;
}

}  // namespace
}  // namespace tw
