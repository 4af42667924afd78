#include "grades/grade_grid.h"

#include <optional>
#include <vector>

#include "common/numeric.h"
#include "common/roster.h"
#include "common/text.h"
#include "grades/grade_cell.h"

namespace tw {

namespace {

constexpr std::string_view kGridHelp = "ESC to return    Cursor to select    F1 - Save/exit   F2 - Change grade weight";
constexpr std::string_view kLegend = "Valid entries:  Grade 0-100 (%)";
constexpr std::string_view kWeightPrompt = "Enter new weight (1 - 9) or F4 to cancel:                        ";
constexpr Position kWeightKeyAt{3, 45};
constexpr int kBrightWhite = 15;
constexpr int kNamesRow = 5;
constexpr int kCommentRow = 23;
constexpr int kLegendRow = 24;  // the comment fills row 23; the legend stands below it

// Cell i: row 5 + (i - 1) div 2, column 30 (odd i) or 70 (even i).
Position cellAt(int i) { return {kNamesRow + (i - 1) / 2, i % 2 == 1 ? 30 : 70}; }

// The names in name order beside their cells, each cut to leave one blank
// before its cell (28 characters at column 1, to column 68 from column 40),
// so that a long name never reads as part of the grade.
SelectionList gridNames(const RosterTable& table) {
  SelectionList names = studentList(table, kNamesRow);
  for (SelectionList::Item& name : names.items) {
    const size_t room = static_cast<size_t>(cellAt(name.at.column == 1 ? 1 : 2).column - name.at.column - 1);
    name.text = std::string(firstCells(name.text, room));
  }
  return names;
}

struct Grid {
  GradeSession& s;
  GradeItemFile& items;
  const ChosenSubcategory& chosen;
  int record;
  std::string date;
  std::string weight;  // as stored

  Terminal& term() { return s.p.term; }

  // Row 4: the item, its date and its weight. With longer names (the
  // initial "Miscellaneous - Category One" already) the row would run past
  // column 80 and cut off the weight, the one place it is shown; the item's
  // names are then cut instead, so that the date and the weight always show.
  void drawHeader() {
    Terminal& t = term();
    constexpr std::string_view kItemLabel = "Item selected = ", kDateLabel = "Date selected = ",
                               kWeightLabel = " Grade weight - ";
    const std::string weightShown = numberText(wholeNumericValue(weight)) + " ";
    std::string item = chosen.shown() + "   ";
    const size_t room =
        kScreenColumns - kItemLabel.size() - kDateLabel.size() - date.size() - kWeightLabel.size() - weightShown.size();
    if (cellCount(item) > room) item = std::string(firstCells(item, room - 1)) + " ";
    drawLabelled(t, 4, 1, kItemLabel, item);
    drawLabelled(t, 4, t.column(), kDateLabel, date);
    drawLabelled(t, 4, t.column(), kWeightLabel, weightShown);
  }

  void drawLegend() {
    term().setColour(colour::Brown, 0);
    term().writeAt(kLegendRow, 1, kLegend);
  }

  // F2: one key, the digits 1 to 9 written at once, F4 ("E") to cancel; any
  // other key asks again. Gives the failure when the weight could not be written.
  IoResult changeWeight() {
    Terminal& t = term();
    IoResult failed;
    for (;;) {
      t.setColour(kBrightWhite, 0);
      t.writeAt(3, 1, kWeightPrompt);
      t.setColour(colour::White, 0);
      t.moveTo(kWeightKeyAt.row, kWeightKeyAt.column);
      KeyCode key = t.nextKey();
      if (isChar(key, 'E')) break;
      if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
        GradeItemRecord item;
        failed = items.read(record, item);
        if (!failed) {
          item.weight = fitToWidth(key, gradeItemField::Weight.length);
          failed = items.write(record, item);
        }
        if (!failed) weight = item.weight;
        break;
      }
    }
    t.setColour(colour::Cyan, 0);
    t.writeAt(3, 1, std::string(40, ' '));
    t.writeAt(3, kGradeTitleColumn, std::string(kGradeTitle) + std::string(21, ' '));
    drawHeader();
    return failed;
  }

  // F1: the cells into the copy of the slots, each at its student's roster
  // slot; the slots of roster slots above the count keep what the copy held.
  IoResult save(const GradeCells& cells, std::string slots) {
    for (int i = 1; i <= cells.count(); ++i) {
      int slot = s.table.entry(i).slot;
      if (slot < 1 || slot > kGradeSlots) continue;
      slots.replace(kGradeSlotLength * static_cast<size_t>(slot - 1), kGradeSlotLength, cells.slotText(i));
    }
    GradeItemRecord item;
    if (IoResult failed = items.read(record, item)) return failed;
    item.gradeSlots = slots;
    return items.write(record, item);
  }
};

}  // namespace

GridExit gradeGrid(GradeSession& s, GradeItemFile& items, const ChosenSubcategory& chosen, int item,
                   const std::string& date) {
  Terminal& term = s.p.term;
  Grid grid{s, items, chosen, chosen.firstItemRecord + item - 1, date, {}};
  drawFrame(term, s.p.clock, gradeFrame(kGridHelp));
  MessageLine notice(kLegendRow);
  GradeItemRecord stored;
  if (IoResult failed = items.read(grid.record, stored)) {
    notice.show(term, "The item could not be read. " + failed->message() + ". Press any key.");
    plainWait(term);
    term.setColour(colour::White, 0);
    return GridExit::Escaped;
  }
  grid.weight = stored.weight;
  grid.drawHeader();
  gridNames(s.table).writeAll(term);
  grid.drawLegend();
  term.setColour(colour::Brown, 0);
  term.writeAt(kCommentRow, 1, stored.comment);

  std::vector<std::string> slots;
  for (int i = 1; i <= s.table.count(); ++i) slots.push_back(stored.grade(s.table.entry(i).slot));
  GradeCells cells(slots);
  SelectionList list;
  for (int i = 1; i <= cells.count(); ++i) list.items.push_back({cellAt(i), cells.text(i)});
  list.writeAll(term);

  F1Unbound f1(term);
  for (;;) {
    Selection step = selectionStep(term, s.p.clock, list, gridMoves::kTwoColumnGrid);
    if (notice.showing()) {
      notice.clear(term);
      grid.drawLegend();
    }
    if (step.kind == Selection::Kind::Escape) {
      term.setColour(colour::White, 0);
      return GridExit::Escaped;
    }
    if (step.kind == Selection::Kind::Choose) {
      IoResult failed = grid.save(cells, stored.gradeSlots);
      if (!failed) return GridExit::Saved;
      notice.show(term, "The grades were not saved. " + failed->message() + ".");
      continue;
    }
    if (step.moved) cells.arrive(list.selected);
    const KeyCode& key = step.key;
    if (isChar(key, 'A')) {
      if (IoResult failed = grid.changeWeight())
        notice.show(term, "The weight was not saved. " + failed->message() + ".");
      continue;
    }
    if (key.size() != 1 || cells.count() == 0) continue;
    int i = list.selected;
    bool erasing = key[0] == kBackspace;
    GradeCells::Change change = erasing ? cells.backspace(i) : cells.type(i, key[0]);
    if (change == GradeCells::Change::None) continue;
    if (change == GradeCells::Change::Cleared) {
      // Typing over the mark blanks in the waiting colours, erasing in 7 on 0,
      // as the screen has always done; both leave five blank places.
      if (erasing)
        term.setColour(colour::White, 0);
      else
        term.setColour(colour::Black, colour::Black);
      Position at = cellAt(i);
      term.writeAt(at.row, at.column, std::string(kGradeCellLength, ' '));
    }
    list.items[static_cast<size_t>(i - 1)].text = cells.text(i);
  }
}

}  // namespace tw
