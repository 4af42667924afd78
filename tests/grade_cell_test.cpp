// The grade grid's cells apart from the screen: what a key does to a cell,
// what that leaves to draw at the cell's place, and what the cell stores.
#include "grades/grade_cell.h"

#include <gtest/gtest.h>

#include "tests/support/memory_terminal.h"

namespace tw {
namespace {

using Change = GradeCells::Change;

TEST(GradeCells, EachKeyChangesTheCellAndLeavesItsPlaceToDraw) {
  struct Case {
    const char* what;
    const char* slot;   // as the item holds it
    bool arrived;       // the highlight has just come to the cell
    std::string keys;   // '\b' is Backspace
    Change last;        // what the last key did
    const char* shown;  // the cell's text after the keys
    const char* stored;
    int blankForeground, blankBackground;  // -1: the place is left as it was
  };
  const Case cases[] = {
      {"a digit over the empty mark", "-----", false, "8", Change::Replaced, "8", "8    ", 0, 0},
      {"a digit over a grade the highlight came to", "85   ", true, "9", Change::Edited, "9", "9    ", -1, -1},
      {"digits after the first are appended", "85   ", true, "92", Change::Edited, "92", "92   ", -1, -1},
      {"a point appended", "85   ", false, ".", Change::Edited, "85.", "85.  ", -1, -1},
      {"a second point refused", "8.5  ", false, ".", Change::None, "8.5", "8.5  ", -1, -1},
      {"a sixth character refused", "12345", false, "6", Change::None, "12345", "12345", -1, -1},
      {"a letter refused", "85   ", true, "x", Change::None, "85", "85   ", -1, -1},
      {"Backspace erases the last character", "85   ", true, "\b", Change::Edited, "8", "8    ", -1, -1},
      {"Backspace to nothing stores no grade", "8    ", false, "\b", Change::Emptied, " ", "-----", 7, 0},
      {"Backspace on the empty mark", "-----", false, "\b", Change::Emptied, " ", "-----", 7, 0},
      {"after Backspace a digit is appended", "85   ", true, "\b7", Change::Edited, "87", "87   ", -1, -1},
      {"a digit into an emptied cell", "8    ", false, "\b4", Change::Edited, "4", "4    ", -1, -1},
      {"five blanks in the file are a grade of 0", "     ", false, "", Change::None, " ", "     ", -1, -1},
  };
  for (const Case& c : cases) {
    GradeCells cells({c.slot});
    cells.arrive(c.arrived ? 1 : 0);
    Change last = Change::None;
    for (char key : c.keys) last = key == kBackspace ? cells.backspace(1) : cells.type(1, key);
    EXPECT_EQ(last, c.last) << c.what;
    EXPECT_EQ(cells.text(1), c.shown) << c.what;
    EXPECT_EQ(cells.slotText(1), c.stored) << c.what;

    test::MemoryTerminal term;
    term.setColour(3, 0);
    term.writeAt(5, 30, "ABCDEF");
    GradeCells::drawChange(term, {5, 30}, last);
    if (c.blankForeground < 0) {
      EXPECT_TRUE(term.shows(5, 30, "ABCDEF", 3)) << c.what;
    } else {
      EXPECT_TRUE(term.shows(5, 30, "     ", c.blankForeground, c.blankBackground)) << c.what;
      EXPECT_TRUE(term.shows(5, 35, "F", 3)) << c.what << ": only the cell's five places";
    }
  }
}

}  // namespace
}  // namespace tw
