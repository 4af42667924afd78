/*
 * Lays out the selection cells from the index's names, with categoryCell turning each cell number
 * into its category and subcategory.
 */
#include "grades/category_cells.h"

#include "common/records/roster.h"

namespace tw {

namespace {
constexpr int kCellColumns[] = {1, 20, 30, 40, 50};
}

SelectionList categoryCells(const GradeIndexTable& index) {
  SelectionList cells;
  cells.blankAfterPrevious = false;
  for (int k = 1; k <= kCategoryCells; ++k) {
    CategoryCell cell = categoryCell(k);
    const std::string& name =
        cell.isCategory() ? index.categoryName(cell.category) : index.subcategoryName(cell.category, cell.subcategory);
    cells.items.push_back({{5 + (k - 1) / 5, kCellColumns[(k - 1) % 5]}, trimForDisplay(name, name.size())});
  }
  return cells;
}

// Cell 7 gives 6 / 5 + 1 = 2 and 6 % 5 = 1, category 2, subcategory 1.
CategoryCell categoryCell(int k) { return {(k - 1) / 5 + 1, (k - 1) % 5}; }

}  // namespace tw
