// The 50 cells of the category and subcategory screens (data entry and the
// item report): ten rows of a category followed by its four subcategories.
#pragma once

#include "common/records/grades.h"
#include "common/screens/screen.h"

namespace tw {

constexpr int kCategoryCells = 50;

// Cell k (1 to 50) at row 5 + (k - 1) div 5, column 1, 20, 30, 40 or 50; the
// first of each row shows the category's name, the next four its
// subcategories' names, all trimmed as student names are. The previous cell
// is rewritten without a trailing blank.
SelectionList categoryCells(const GradeIndexTable& index);

// What cell k stands for: its category (1 to 10) and subcategory (1 to 4, or
// 0 for the category cell itself).
struct CategoryCell {
  int category;
  int subcategory;
  bool isCategory() const { return subcategory == 0; }
};
CategoryCell categoryCell(int k);

}  // namespace tw
