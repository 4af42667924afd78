#include "grades/grade_grid.h"

#include <optional>
#include <vector>

#include "common/records/roster.h"
#include "common/screens/messages.h"
#include "common/text/numeric.h"
#include "common/text/text.h"
#include "grades/grade_cell.h"

namespace tw {

namespace {

constexpr std::string_view kGridHelp = "ESC to return    Cursor to select    F1 - Save/exit   F2 - Change grade weight";
constexpr std::string_view kLegend = "Valid entries:  Grade 0-100 (%)";
constexpr std::string_view kWeightPrompt = "Enter new weight (1 - 9) or F4 to cancel:                        ";
constexpr Position kWeightKeyAt{3, 45};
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

// One cell per student in name order, holding the grade of the student's roster slot.
GradeCells cellsOf(const RosterTable& table, const GradeItemRecord& item) {
  std::vector<std::string> slots;
  for (int i = 1; i <= table.count(); ++i) slots.push_back(item.grade(table.entry(i).slot));
  return GradeCells(slots);
}

struct Grid {
  GradeSession& s;
  GradeItemFile& items;
  const ChosenSubcategory& chosen;
  int record;
  std::string date;
  std::string weight;  // as stored

  Terminal& term() { return s.term; }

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
    term().setColour(role::Label, 0);
    term().writeAt(kLegendRow, 1, kLegend);
  }

  // Everything under the frame: the header, the names, the legend, the
  // item's comment and the cells. Gives the cells as a selection list.
  SelectionList draw(const GradeCells& cells, const std::string& comment) {
    Terminal& t = term();
    drawHeader();
    gridNames(s.table).writeAll(t);
    drawLegend();
    t.setColour(role::Label, 0);
    t.writeAt(kCommentRow, 1, comment);
    SelectionList list;
    for (int i = 1; i <= cells.count(); ++i) list.items.push_back({cellAt(i), cells.text(i)});
    list.writeAll(t);
    return list;
  }

  // F2: one key, the digits 1 to 9 written at once, F4 ("E") to cancel; any
  // other key asks again. Gives the failure when the weight could not be written.
  IoResult changeWeight() {
    Terminal& t = term();
    IoResult failed;
    for (;;) {
      t.setColour(role::Emphasis, 0);
      t.writeAt(3, 1, kWeightPrompt);
      t.setColour(role::Value, 0);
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
    t.setColour(role::Title, 0);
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

Next gradeGrid(GradeSession& s, GradeItemFile& items, const ChosenSubcategory& chosen, int item,
               const std::string& date) {
  Terminal& term = s.term;
  Grid grid{s, items, chosen, chosen.firstItemRecord + item - 1, date, {}};
  drawFrame(term, s.clock, gradeFrame(kGridHelp));
  MessageLine notice(kLegendRow);
  GradeItemRecord stored;
  if (IoResult failed = items.read(grid.record, stored)) {
    notice.show(term, message::GridItemNotRead.fill({failed->message()}));
    plainWait(term);
    term.setColour(role::Value, 0);
    return Next::Redraw;
  }
  grid.weight = stored.weight;
  GradeCells cells = cellsOf(s.table, stored);
  SelectionList list = grid.draw(cells, stored.comment);

  F1Unbound f1(term);
  for (;;) {
    Selection step = selectionStep(term, s.clock, list, gridMoves::kTwoColumnGrid);
    if (notice.showing()) {
      notice.clear(term);
      grid.drawLegend();
    }
    if (step.kind == Selection::Kind::Escape) {
      term.setColour(role::Value, 0);
      return Next::Redraw;
    }
    if (step.kind == Selection::Kind::Choose) {
      IoResult failed = grid.save(cells, stored.gradeSlots);
      if (!failed) return Next::Leave;
      notice.show(term, message::GradesNotSaved.fill({failed->message()}));
      continue;
    }
    if (step.moved) cells.arrive(list.selected);
    const KeyCode& key = step.key;
    if (isChar(key, 'A')) {
      if (IoResult failed = grid.changeWeight()) notice.show(term, message::WeightNotSaved.fill({failed->message()}));
      continue;
    }
    if (key.size() != 1 || cells.count() == 0) continue;
    int i = list.selected;
    GradeCells::Change change = key[0] == kBackspace ? cells.backspace(i) : cells.type(i, key[0]);
    if (change == GradeCells::Change::None) continue;
    GradeCells::drawChange(term, cellAt(i), change);
    list.items[static_cast<size_t>(i - 1)].text = cells.text(i);
  }
}

}  // namespace tw
