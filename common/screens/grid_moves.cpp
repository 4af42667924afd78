/*
 * Finds the cell a cursor key leads to: moveInGrid picks the key's step and direction, and step()
 * applies the move and its wrap.
 */
#include "common/screens/grid_moves.h"

namespace tw {

namespace {

int step(int selected, int count, const GridStep& move, int direction) {
  if (move.by == 0) return selected;
  int moved = selected + direction * move.by;
  if (moved >= 1 && moved <= count) return moved;
  switch (move.wrap) {
    // Up by 8 from cell 3 of 144 gives -5, then 139.
    case Wrap::ByCount: moved -= direction * count; break;
    case Wrap::ToFirst: moved = 1; break;
    case Wrap::ToLast: moved = count; break;
  }
  // With 5 cells, down by 8 from 5 wraps to 8, so the highlight stays.
  return moved >= 1 && moved <= count ? moved : selected;
}

}  // namespace

int moveInGrid(int selected, int count, const GridMoves& moves, const KeyCode& key) {
  if (count < 1) return selected;
  if (isExtended(key, scan::Right)) return step(selected, count, moves.right, +1);
  if (isExtended(key, scan::Left)) return step(selected, count, moves.left, -1);
  if (isExtended(key, scan::Down)) return step(selected, count, moves.down, +1);
  if (isExtended(key, scan::Up)) return step(selected, count, moves.up, -1);
  return selected;
}

}  // namespace tw
