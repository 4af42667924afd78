// The pieces every screen is built from: the standard frame, the clock wait,
// the plain wait, menu entries, selection lists and the student-count line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/screens/grid_moves.h"
#include "common/terminal/clock.h"
#include "common/terminal/terminal.h"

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
constexpr int BrightWhite = 15;
constexpr int BlinkingRed = 20;
}  // namespace colour

// Colours by their role on the screen; the screens draw in these.
namespace role {
constexpr int ProductTitle = colour::Green;  // "Tallywick" on row 1 and on the splash screen
constexpr int Title = colour::Cyan;          // the screen's title on row 3
constexpr int Heading = colour::Cyan;        // what a screen is about: the student or the date it shows
constexpr int Menu = colour::Cyan;           // menu entries
constexpr int Help = colour::Red;            // the help line: which keys do what
constexpr int Warning = colour::Red;         // a failure that stops what the teacher asked for
constexpr int Alarm = colour::BlinkingRed;   // the wrong password
constexpr int Label = colour::Brown;         // labels, prompts, messages and other body text
constexpr int Value = colour::White;         // values: names, fields, dates, codes; the date and the clock
constexpr int Code = colour::Green;          // the attendance codes on the display pages
constexpr int Emphasis = colour::BrightWhite;
// The selected item of a list: black on white.
constexpr int Selected = colour::Black;
constexpr int SelectedBackground = colour::White;
// Black on black: the colour in force while a program waits for a key.
constexpr int Waiting = colour::Black;
}  // namespace role

constexpr std::string_view kProductTitle = "Tallywick";

// Where a text of L characters (cells) stands when centred: INT((80 - L) / 2).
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
// The wait without the clock: colour 0 on 0 until a key comes. The any-key
// waits after a message drop the key; the screens that poll without the
// clock (the add-student form, a student selection) act on it.
KeyCode plainWait(Terminal& term);

// One fixed line of a screen, as the layouts give them: row, column, colour, text.
struct TextLine {
  int row;
  int column;
  int colour;
  std::string_view text;
};
// Writes each line in its colour on black, without a move to the next row.
void drawLines(Terminal& term, const std::vector<TextLine>& lines);
// A label in colour 6 with its value behind it in colour 7 (or another colour).
void drawLabelled(Terminal& term, int row, int column, std::string_view label, std::string_view value,
                  int valueColour = role::Value);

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
void blankRow(Terminal& term, int row, int foreground = role::Value, int background = 0);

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

// What one selection step hands back to its screen.
struct Selection {
  enum class Kind {
    Escape,  // ESC: the screen leaves
    Choose,  // F1 (unbound: character 0, 59) on the selected item
    Other    // any other key that is not a cursor move, for the screen to use or ignore
  };
  Kind kind;
  KeyCode key;         // the key itself (for Other)
  bool moved = false;  // cursor keys moved the highlight before this key came
};

// The loop every selection screen runs: highlight (previous item in colour 7,
// selected in 0 on 7), wait (with or without the clock, as the list says),
// and on a key: ESC gives Escape; otherwise the previous item becomes the
// selected one, F1 gives Choose, a cursor key moves the selection by the
// list's moves and the loop goes on, and any other key is handed back as Other.
// A message line given with it goes at the first key, a cursor move included.
class MessageLine;
Selection selectionStep(Terminal& term, const Clock& clock, SelectionList& list, const GridMoves& moves,
                        MessageLine* message = nullptr);

// The selection step for a list that uses no other keys: gives Escape or Choose.
Selection chooseFromList(Terminal& term, const Clock& clock, SelectionList& list, const GridMoves& moves);

// The students of a roster table in name order, two to a row from firstRow:
// entry k at row firstRow + (k - 1) div 2, column 1 (odd k) or 40 (even k).
struct RosterTable;
SelectionList studentList(const RosterTable& table, int firstRow);

// A function key bound to something else for the time of a screen: the old
// binding comes back however the screen is left (ESC, F4, an error, an
// exception), and scopes nest.
class ScopedBinding {
 public:
  ScopedBinding(Terminal& term, int functionKey, std::optional<std::string> text);
  ~ScopedBinding();
  ScopedBinding(const ScopedBinding&) = delete;
  ScopedBinding& operator=(const ScopedBinding&) = delete;

 private:
  Terminal& term_;
  int key_;
  std::optional<std::string> old_;
};
// F1 unbound (character 0, 59) for a screen that acts on a highlighted item.
struct F1Unbound : ScopedBinding {
  explicit F1Unbound(Terminal& term) : ScopedBinding(term, 1, std::nullopt) {}
};
// F1 and F4 as "R" and "E" followed by Enter, for a text entry.
struct EntryBindings {
  explicit EntryBindings(Terminal& term) : f1(term, 1, "R\r"), f4(term, 4, "E\r") {}
  ScopedBinding f1, f4;
};

// A message on a row of its own that goes at the next key: show() blanks the
// row and writes the text; keyPressed() blanks the row again if a message is
// on it.
class MessageLine {
 public:
  explicit MessageLine(int row, int colourNumber = role::Label) : row_(row), colour_(colourNumber) {}
  void show(Terminal& term, std::string_view text);
  void keyPressed(Terminal& term);
  void clear(Terminal& term);
  bool showing() const { return showing_; }
  int row() const { return row_; }

 private:
  int row_;
  int colour_;
  bool showing_ = false;
  bool reachesLastColumn_ = false;
};

}  // namespace tw
