// How the cursor keys move the highlight over a list or grid of cells, as a
// row of data per list: the step of each cursor key and where a step that
// leaves the cells lands. Cells are numbered 1 to count, left to right and
// top to bottom; a page of records numbers its cells from its first record.
#pragma once

#include "common/terminal/terminal.h"

namespace tw {

// Where a step past the last cell (or before the first) lands.
enum class Wrap {
  ByCount,  // the count is taken off (or added): the same column of the top (or bottom) row
  ToFirst,  // cell 1
  ToLast,   // cell count
};

struct GridStep {
  int by = 0;  // 0: the key does not move
  Wrap wrap = Wrap::ByCount;
};

struct GridMoves {
  GridStep right, left, down, up;  // right and down step forwards, left and up back
};

// The highlight after a key. Keys other than the four cursor keys leave it
// where it is, and so does a move that would land on no cell (a list of one
// cell, or a wrap that falls outside the cells).
int moveInGrid(int selected, int count, const GridMoves& moves, const KeyCode& key);

namespace gridMoves {
// 8 across, the same column on a wrap: date page 1 and the item grid (144
// cells), whose up from cell 3 goes to 139 and down from 139 to 3.
constexpr GridMoves kEightAcrossByColumn{{1}, {1}, {8}, {8}};
// 8 across, down past the last cell to the first and up before the first to
// the last: date pages 2 and 3.
constexpr GridMoves kEightAcrossToEnds{{1}, {1}, {8, Wrap::ToFirst}, {8, Wrap::ToLast}};
// 5 across, the same column on a wrap: the 50 category and subcategory cells.
constexpr GridMoves kFiveAcross{{1}, {1}, {5}, {5}};
// One column: right and down to the next, left and up to the previous, round.
constexpr GridMoves kOneColumn{{1}, {1}, {1}, {1}};
// Two columns of students: down past the last to the first, up before the
// first by the count (entry 1 to count - 1, entry 2 to count).
constexpr GridMoves kTwoColumnList{{1}, {1}, {2, Wrap::ToFirst}, {2}};
// The grade grid's two columns: down and up both wrap by the count
// (i + 2 - count, i - 2 + count).
constexpr GridMoves kTwoColumnGrid{{1}, {1}, {2}, {2}};
}  // namespace gridMoves

}  // namespace tw
