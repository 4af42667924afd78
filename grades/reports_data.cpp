#include "grades/reports_data.h"

#include <vector>

namespace tw {

std::optional<ReportFiles> openReportFiles(FileSystem& fs) {
  GradeIndexTable index;
  if (loadGradeIndex(fs, index)) return std::nullopt;
  std::optional<GradeItemFile> items = GradeItemFile::open(fs, nullptr, RecordFile::Mode::ReadOnly);
  if (!items) return std::nullopt;
  return ReportFiles{std::move(index), std::move(*items)};
}

IoResult categoryAverages(const ReportFiles& files, int c, int firstSlot, int lastSlot, CategoryAverages& out) {
  std::array<std::vector<GradeItemRecord>, kSubcategories> items;
  for (int s = 1; s <= kSubcategories; ++s)
    if (IoResult failed =
            files.items.readSubcategory(files.index.firstItemRecord(c, s), items[static_cast<size_t>(s - 1)]))
      return failed;
  out = categoryAveragesOf(items, firstSlot, lastSlot);
  return std::nullopt;
}

IoResult categoryTotal(const ReportFiles& files, int c, int firstSlot, int lastSlot, WeightedAverage& out) {
  // As categoryRunningTotalOf adds them up, with one subcategory read at a time into the same records.
  out = WeightedAverage{};
  std::vector<GradeItemRecord> items;
  for (int s = 1; s <= kSubcategories; ++s) {
    if (IoResult failed = files.items.readSubcategory(files.index.firstItemRecord(c, s), items)) return failed;
    out.addItems(items, firstSlot, lastSlot);
  }
  return std::nullopt;
}

void waitForEsc(Terminal& term, const Clock& clock) {
  while (!isEsc(clockWait(term, clock, kReportPark))) {
  }
}

}  // namespace tw
