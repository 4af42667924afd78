// Fixed pages of cells: a run of records (days, items) laid out a fixed
// number to a row from a first row, at fixed columns.
#pragma once

#include <array>
#include <vector>

#include "common/screens/screen.h"

namespace tw {

struct CellPage {
  int first;  // the first record (or item) on the page
  int last;   // the last
  int firstRow;
  std::vector<int> columns;  // one per cell of a row, left to right

  int count() const { return last - first + 1; }
  bool holds(int record) const { return record >= first && record <= last; }
  // Where record n of the page stands.
  Position place(int record) const {
    int k = record - first;
    int across = static_cast<int>(columns.size());
    return {firstRow + k / across, columns[static_cast<size_t>(k % across)]};
  }
  // A selection list over the page, each cell's text given by textOf(record).
  template <typename TextOf>
  SelectionList list(TextOf&& textOf) const {
    SelectionList cells;
    for (int record = first; record <= last; ++record) cells.items.push_back({place(record), textOf(record)});
    return cells;
  }
};

namespace pages {
inline const std::vector<int> kTenApart{1, 11, 21, 31, 41, 51, 61, 71};

// The attendance update's date pages: eight dates to a row from row 6.
inline const std::array<CellPage, 3> kDatePages{{
    {1, 144, 6, kTenApart},
    {145, 288, 6, kTenApart},
    {289, 366, 6, kTenApart},
}};

// The attendance display: five days to a row from row 5; record 366 falls
// alone on row 21 of the last page.
inline const std::vector<int> kDisplayColumns{1, 15, 30, 45, 60};
inline const std::array<CellPage, 4> kDisplayPages{{
    {1, 95, 5, kDisplayColumns},
    {96, 190, 5, kDisplayColumns},
    {191, 285, 5, kDisplayColumns},
    {286, 366, 5, kDisplayColumns},
}};

// Data entry's item grid: the 144 items of a subcategory, eight to a row from row 6.
inline const CellPage kItemGrid{1, 144, 6, kTenApart};

// The student item report: four items to a row from row 5, over two pages.
inline const std::vector<int> kItemReportColumns{1, 20, 40, 60};
inline const std::array<CellPage, 2> kItemReportPages{{
    {1, 76, 5, kItemReportColumns},
    {77, 144, 5, kItemReportColumns},
}};
}  // namespace pages

}  // namespace tw
