/*
 * Draws the parts that screens share and reads keys for them, over one Terminal whose colour and
 * cursor carry from call to call. Selection is built in layers: highlightAndWait paints the old
 * and new items and blocks for a key, selectionStep turns keys into moves or a result, and
 * chooseFromList repeats that until ESC or F1. drawFrame clears the screen, so it has to run
 * before a screen draws its body.
 */
#include "common/screens/screen.h"

#include <cstdlib>

#include "common/records/roster.h"
#include "common/text/picture.h"

namespace tw {

// The division drops the half: nine cells on an 80-column row give 71 / 2 = 35. Text of 79 cells
// already gives 0, left of column 1.
int centredColumn(std::string_view text) { return (kScreenColumns - static_cast<int>(cellCount(text))) / 2; }

void drawTitleAndDate(Terminal& term, const Clock& clock) {
  term.setColour(role::ProductTitle, 0);
  term.moveTo(1, titleColumn());
  term.writeLine(kProductTitle);
  term.setColour(role::Value, 0);
  term.moveTo(2, 35);
  term.writeLine(clock.date());
}

void drawFrame(Terminal& term, const Clock& clock, const Frame& frame) {
  term.setColour(role::Value, 0);
  term.clear();
  drawTitleAndDate(term, clock);
  if (!frame.title.empty()) {
    term.setColour(role::Title, 0);
    term.moveTo(3, frame.titleColumn);
    term.writeLine(frame.title);
  }
  if (!frame.help.empty()) {
    term.setColour(role::Help, 0);
    term.moveTo(frame.helpRow, 1);
    // Not writeLine: the help stands on row 24 or 25, where a move to the next row could scroll
    // the screen.
    term.write(frame.help);
  }
}

KeyCode clockWait(Terminal& term, const Clock& clock, std::optional<Position> park) {
  term.setColour(role::Waiting, role::Waiting);
  if (park) term.moveTo(park->row, park->column);
  // Shows the time and gives the wait until the next second. The two are
  // read one after the other: when the second turns in between, the wait
  // would run for a whole second with the old time on the screen, so the
  // time is shown again until it is still the same after the wait was read.
  auto showTime = [&] {
    for (;;) {
      std::string shown = clock.time();
      term.setColour(role::Value, 0);
      term.moveTo(1, 71);
      term.writeLine(shown);
      term.setColour(role::Waiting, role::Waiting);
      int wait = clock.msToNextSecond();
      if (clock.time() == shown) return wait;
    }
  };
  // The clock is shown at once and then again as each second begins; in
  // between the program sleeps in the wait.
  int wait = showTime();
  for (;;) {
    std::optional<KeyCode> key = term.waitKey(wait);
    // Redrawn even when a key came, so the clock is current when the caller takes over; when the
    // wait ran out instead, this gives the next timeout.
    wait = showTime();
    if (key) return *key;
  }
}

KeyCode plainWait(Terminal& term) {
  term.setColour(role::Waiting, role::Waiting);
  return term.nextKey();
}

void drawLines(Terminal& term, const std::vector<TextLine>& lines) {
  for (const TextLine& line : lines) {
    term.setColour(line.colour, 0);
    term.writeAt(line.row, line.column, line.text);
  }
}

void drawLabelled(Terminal& term, int row, int column, std::string_view label, std::string_view value,
                  int valueColour) {
  term.setColour(role::Label, 0);
  term.writeAt(row, column, label);
  term.setColour(valueColour, 0);
  // The value starts where the label left the cursor, so a gap between them has to be part of one
  // of the two texts.
  term.write(value);
}

void drawMenu(Terminal& term, int column, const std::vector<MenuEntry>& entries) {
  term.setColour(role::Menu, 0);
  for (const MenuEntry& entry : entries) {
    term.moveTo(entry.row, column);
    std::string text = std::string(entry.keyName) + " - " + std::string(entry.label) + std::string(entry.note);
    if (entry.row >= 24)
      term.write(text);
    else
      term.writeLine(text);
  }
}

void drawStudentCountLine(Terminal& term, int count) {
  term.setColour(role::Label, 0);
  term.moveTo(5, 1);
  term.writeLine("There are currently " + formatPicture(count, "##") + " students listed on this class roster.");
}

void blankRow(Terminal& term, int row, int foreground, int background) {
  term.setColour(foreground, background);
  term.moveTo(row, 1);
  // Column 80 keeps what it holds; MessageLine::clear blanks that cell itself when a message
  // reached it.
  term.write(std::string(79, ' '));
}

void clearForLeaving(Terminal& term) {
  term.setColour(role::Value, 0);
  term.clear();
}

void SelectionList::writeAll(Terminal& term) const {
  term.setColour(role::Value, 0);
  for (const Item& item : items) term.writeAt(item.at.row, item.at.column, item.text);
}

// The selected item is painted last: when both indices name the same item, as on a first pass, the
// other order would leave it without its highlight. An index outside 1 to count(), as with an
// empty list, is skipped.
KeyCode SelectionList::highlightAndWait(Terminal& term, const Clock& clock) const {
  if (previous >= 1 && previous <= count()) {
    const Item& item = items[static_cast<size_t>(previous - 1)];
    term.setColour(role::Value, 0);
    term.writeAt(item.at.row, item.at.column, blankAfterPrevious ? item.text + " " : item.text);
  }
  if (selected >= 1 && selected <= count()) {
    const Item& item = items[static_cast<size_t>(selected - 1)];
    term.setColour(role::Selected, role::SelectedBackground);
    term.writeAt(item.at.row, item.at.column, item.text);
  }
  return withClock ? clockWait(term, clock) : plainWait(term);
}

Selection selectionStep(Terminal& term, const Clock& clock, SelectionList& list, const GridMoves& moves,
                        MessageLine* message) {
  bool moved = false;
  for (;;) {
    KeyCode key = list.highlightAndWait(term, clock);
    if (message) message->keyPressed(term);
    if (isEsc(key)) return {Selection::Kind::Escape, key, moved};
    // Taken before the move, so a step from item 3 to item 5 leaves previous at 3 and the next
    // pass takes the highlight off it.
    list.previous = list.selected;
    if (isExtended(key, scan::F1)) return {Selection::Kind::Choose, key, moved};
    if (isExtended(key, scan::Right) || isExtended(key, scan::Left) || isExtended(key, scan::Down) ||
        isExtended(key, scan::Up)) {
      list.selected = moveInGrid(list.selected, list.count(), moves, key);
      moved = true;
      continue;
    }
    return {Selection::Kind::Other, key, moved};
  }
}

Selection chooseFromList(Terminal& term, const Clock& clock, SelectionList& list, const GridMoves& moves) {
  // An unused key starts a new step, so `moved` in the result covers only the moves made since
  // that key.
  for (;;) {
    Selection step = selectionStep(term, clock, list, moves);
    if (step.kind != Selection::Kind::Other) return step;
  }
}

SelectionList studentList(const RosterTable& table, int firstRow) {
  SelectionList list;
  for (int k = 1; k <= table.count(); ++k) {
    // With firstRow 7, entries 5 and 6 both land on row 9 (4 / 2 and 5 / 2 are 2), in columns 1
    // and 40.
    Position at{firstRow + (k - 1) / 2, k % 2 == 1 ? 1 : 40};
    list.items.push_back({at, table.displayName(k)});
  }
  return list;
}

// The old binding is copied before bindKey replaces it; read afterwards, it would be the new one,
// and the destructor would restore nothing.
ScopedBinding::ScopedBinding(Terminal& term, int functionKey, std::optional<std::string> text)
    : term_(term), key_(functionKey), old_(term.bindings().byKey.at(static_cast<size_t>(functionKey))) {
  term_.bindKey(key_, std::move(text));
}

ScopedBinding::~ScopedBinding() { term_.bindKey(key_, old_); }

void MessageLine::show(Terminal& term, std::string_view text) {
  clear(term);
  term.setColour(colour_, 0);
  term.writeAt(row_, 1, text);
  // Read straight after the write, while the cursor still marks the end of the text: 80 cells
  // leave it past the last column, 79 do not.
  reachesLastColumn_ = term.column() > kScreenColumns;
  showing_ = true;
}

void MessageLine::keyPressed(Terminal& term) {
  // Without a message the row is left alone, so other text drawn there survives the key.
  if (showing_) clear(term);
}

void MessageLine::clear(Terminal& term) {
  blankRow(term, row_);
  // A message as long as the row also takes the last column.
  if (reachesLastColumn_) term.writeAt(row_, kScreenColumns, " ");
  reachesLastColumn_ = false;
  showing_ = false;
}

}  // namespace tw
