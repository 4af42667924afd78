// What every grade report reads: the index loaded afresh, the item file open
// for reading, and the weighted averages of a category's four subcategories.
#pragma once

#include <array>
#include <optional>

#include "common/grades.h"
#include "common/screen.h"

namespace tw {

// The grade files as a report holds them while it is shown. The item file is
// open read-only: no report writes.
struct ReportFiles {
  GradeIndexTable index;
  GradeItemFile items;  // closed as the report is left
};

// Loads the index and opens "grades.dat"; nullopt when either cannot be read.
std::optional<ReportFiles> openReportFiles(FileSystem& fs);

// Reads the four subcategories of category c, each in one read of its 144 items.
IoResult categoryAverages(const ReportFiles& files, int c, int firstSlot, int lastSlot, CategoryAverages& out);

// Category c's average as the summary by category takes it
// (categoryRunningTotalOf), the four subcategories read from the file.
IoResult categoryTotal(const ReportFiles& files, int c, int firstSlot, int lastSlot, WeightedAverage& out);

// The clock wait of a report page, until ESC.
void waitForEsc(Terminal& term, const Clock& clock);

// The park position of the report screens' clock wait.
constexpr Position kReportPark{12, 1};

}  // namespace tw
