/*
 * Applies typed characters and Backspace to in-memory cell texts, numbered from 1, and turns them
 * back into slot texts. type and backspace alter the text first and return a Change; drawChange
 * then blanks stale places, so the new text has to be written after it. The emptied_ flags run
 * parallel to texts_, and arrived_ holds the one cell whose next accepted character replaces its
 * text.
 */
#include "grades/grade_cell.h"

#include "common/records/grades.h"
#include "common/text/text.h"

namespace tw {

namespace {

constexpr std::string_view kMarkPrefix = "---";
constexpr std::string_view kBlank = " ";

bool isEmptyMark(std::string_view text) { return beginsWith(text, kMarkPrefix); }
// A cell of one blank holds no typed character yet.
bool isCleared(std::string_view text) { return text == kBlank; }

}  // namespace

GradeCells::GradeCells(const std::vector<std::string>& slots) {
  texts_.reserve(slots.size());
  for (const std::string& slot : slots) texts_.push_back(cellText(slot));
  emptied_.assign(texts_.size(), false);
}

std::string GradeCells::cellText(std::string_view slot) {
  std::string text = withoutTrailingBlanks(slot.substr(0, kGradeCellLength));
  return text.empty() ? std::string(kBlank) : text;
}

GradeCells::Change GradeCells::type(int cell, char c) {
  std::string& text = textOf(cell);
  bool fresh = isEmptyMark(text) || isCleared(text) || arrived_ == cell;
  bool isDigit = c >= '0' && c <= '9';
  bool isPoint = c == '.';
  if (!isDigit && !isPoint) return Change::None;
  // Reached only by digits and points, so a stray letter leaves the pending replacement in place.
  arrived_ = 0;
  emptied_.at(static_cast<size_t>(cell - 1)) = false;
  if (!fresh) {
    if (text.size() >= kGradeCellLength) return Change::None;
    if (isPoint && text.find('.') != std::string::npos) return Change::None;
  }
  Change change = isEmptyMark(text) ? Change::Replaced : Change::Edited;
  if (fresh) text.clear();
  text.push_back(c);
  return change;
}

GradeCells::Change GradeCells::backspace(int cell) {
  std::string& text = textOf(cell);
  // Backspace erases from the end: what is typed next is appended.
  if (arrived_ == cell) arrived_ = 0;
  // Cut to one blank, the mark goes in a single key: "-----" becomes " ", then nothing, and
  // Emptied is returned.
  if (isEmptyMark(text)) text = kBlank;
  if (!text.empty()) text.pop_back();
  if (!text.empty()) return Change::Edited;
  text = kBlank;
  emptied_.at(static_cast<size_t>(cell - 1)) = true;
  return Change::Emptied;
}

void GradeCells::drawChange(Terminal& term, Position at, Change change) {
  if (change == Change::Replaced)
    term.setColour(role::Waiting, role::Waiting);
  else if (change == Change::Emptied)
    term.setColour(role::Value, 0);
  else
    return;
  term.writeAt(at.row, at.column, std::string(kGradeCellLength, ' '));
}

std::string GradeCells::slotText(int cell) const {
  // The text cannot decide this: an emptied cell and a blank slot both hold one blank, yet only
  // the first stores kNoGrade.
  if (emptied_.at(static_cast<size_t>(cell - 1))) return std::string(kNoGrade);
  return fitToWidth(text(cell), kGradeSlotLength);
}

}  // namespace tw
