// Where the screens' cells stand and which one is highlighted, as a test
// reads them: the positions come from the layouts' own numbers (a first row,
// two columns), never from the lists a screen builds.
#pragma once

#include <vector>

#include "common/screens/screen.h"
#include "tests/support/memory_terminal.h"

namespace tw::test {

// Entry k of a list two to a row from firstRow: odd k in the left column,
// even k in the right one (the student lists: 1 and 40; the grade grid's
// cells: 30 and 70).
inline Position twoColumnPlace(int k, int firstRow, int leftColumn = 1, int rightColumn = 40) {
  return {firstRow + (k - 1) / 2, k % 2 == 1 ? leftColumn : rightColumn};
}
inline std::vector<Position> twoColumnPlaces(int count, int firstRow, int leftColumn = 1, int rightColumn = 40) {
  std::vector<Position> places;
  for (int k = 1; k <= count; ++k) places.push_back(twoColumnPlace(k, firstRow, leftColumn, rightColumn));
  return places;
}

// The place shows the selection: black on white.
inline bool isHighlighted(const MemoryTerminal& term, Position at) {
  return term.cell(at.row, at.column).background == colour::White;
}

// Which of the places is highlighted: its number from 1; 0 when none is,
// -1 when more than one is.
inline int highlightedOf(const MemoryTerminal& term, const std::vector<Position>& places) {
  int found = 0;
  for (size_t k = 0; k < places.size(); ++k)
    if (isHighlighted(term, places[k])) found = found ? -1 : static_cast<int>(k + 1);
  return found;
}

}  // namespace tw::test
