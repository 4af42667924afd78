// The pieces every screen is built from: the standard frame, the clock wait,
// the plain wait, menu entries, selection lists and the student-count line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/terminal.h"

namespace tw {

// Colours by their number (16 and up blink).
namespace colour {
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Cyan = 3;
constexpr int Red = 4;
constexpr int Magenta = 5;
constexpr int Brown = 6;
constexpr int White = 7;
constexpr int BlinkingRed = 20;
}  // namespace colour

constexpr std::string_view kProductTitle = "Tallywick";

// Where a text of this length stands when centred: INT((80 - L) / 2).
int centredColumn(std::string_view text);
// The column of the product title on row 1.
inline int titleColumn() { return centredColumn(kProductTitle); }

struct Position {
  int row;
  int column;
};

// What a framed screen shows around its body.
struct Frame {
  std::string_view title;  // empty: no screen title (the main menu)
  int titleColumn = 0;     // column of the title on row 3
  std::string_view help;   // empty: no help line
  int helpRow = 25;        // 24 on some screens
};

// Clears to blanks on black, then the product title (row 1, colour 2), the
// date (row 2, column 35, colour 7), the screen title (row 3, colour 3) and
// the help line (colour 4, written without a move to the next row).
void drawFrame(Terminal& term, const Clock& clock, const Frame& frame);
// Just the product title and the date, over whatever the screen holds.
void drawTitleAndDate(Terminal& term, const Clock& clock);

// The wait with the live clock: parks the cursor (colour 0 on 0), then shows
// the time at row 1, column 71 in colour 7 each second until a key comes.
KeyCode clockWait(Terminal& term, const Clock& clock, std::optional<Position> park = std::nullopt);
// Waits for a key without the clock (colour 0 on 0); the screen gets the key.
KeyCode keyWait(Terminal& term);
// The any-key wait: colour 0 on 0, no clock, the key is discarded.
void plainWait(Terminal& term);

// A menu entry: "F1 - Roster Maintenance" and, where the entry is not
// available now, its note (" (no students to display)") in the same colour.
struct MenuEntry {
  int row;
  std::string_view keyName;  // "F1", "ESC"
  std::string_view label;
  std::string_view note = {};
};
void drawMenu(Terminal& term, int column, const std::vector<MenuEntry>& entries);

// At row 5, column 1, colour 6:
// "There are currently ## students listed on this class roster."
void drawStudentCountLine(Terminal& term, int count);

// Blanks a row: 79 blanks from column 1 in the given colour.
void blankRow(Terminal& term, int row, int foreground = colour::White, int background = 0);

// Before a program ends (and before most hand-overs): colour 7 on 0, clear.
void clearForLeaving(Terminal& term);

// A list of items on the screen, one of them highlighted. Items and the
// two indices are 1-based, as the screens count them.
struct SelectionList {
  struct Item {
    Position at;
    std::string text;
  };
  std::vector<Item> items;  // items[0] is item 1
  int selected = 1;
  int previous = 1;
  bool blankAfterPrevious = true;  // rewrite the previous item followed by one blank
  bool withClock = true;           // wait with the clock (no park position) or without

  int count() const { return static_cast<int>(items.size()); }
  void writeAll(Terminal& term) const;  // every item in colour 7
  // Rewrites the previous item in colour 7 (and a blank), the selected one in
  // 0 on 7, then waits for a key.
  KeyCode highlightAndWait(Terminal& term, const Clock& clock) const;
};

// The moves of the two-column lists of students (roster list, attendance
// student lists): right +1, left -1, down +2, up -2, wrapping as those lists
// do. A count of 1 (or less) never moves.
int moveInTwoColumnList(int selected, int count, const KeyCode& key);

}  // namespace tw
