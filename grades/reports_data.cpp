/*
 * Opens the grade files for a report and adds up weighted averages over a range of roster slots.
 * The files from openReportFiles are passed to both calculations. categoryFigures carries on past
 * an unreadable subcategory and notes it in ReadFailures, whose tell shows it later, while
 * categoryTotal stops at the first failure.
 */
#include "grades/reports_data.h"

#include <vector>

#include "common/screens/messages.h"

namespace tw {

std::optional<ReportFiles> openReportFiles(FileSystem& fs, IoError* error) {
  GradeIndexTable index;
  if (IoResult failed = loadGradeIndex(fs, index)) {
    if (error) *error = *failed;
    return std::nullopt;
  }
  std::optional<GradeItemFile> items = GradeItemFile::open(fs, error, RecordFile::Mode::ReadOnly);
  if (!items) return std::nullopt;
  return ReportFiles{std::move(index), std::move(*items)};
}

void ReadFailures::tell(Terminal& term) const {
  if (!first_) return;
  MessageLine(message::FiguresNotRead.row).show(term, message::FiguresNotRead.fill({first_->message()}));
}

bool CategoryFigures::complete() const {
  for (const std::optional<WeightedAverage>& average : subcategories)
    if (!average) return false;
  return true;
}

std::string CategoryFigures::subcategoryShown(int s, std::string_view notAvailable) const {
  const std::optional<WeightedAverage>& average = subcategory(s);
  return average ? average->shown(notAvailable) : std::string(kNotRead);
}

std::string CategoryFigures::categoryShown(std::string_view notAvailable) const {
  // A total lacking one subcategory would still format as a plausible average, so it is withheld
  // unless all were read.
  return complete() ? category.shown(notAvailable) : std::string(kNotRead);
}

CategoryFigures categoryFigures(const ReportFiles& files, int c, int firstSlot, int lastSlot, ReadFailures& failures) {
  CategoryFigures out;
  std::vector<GradeItemRecord> items;
  for (int s = 1; s <= kSubcategories; ++s) {
    IoResult failed = files.items.readSubcategory(files.index.firstItemRecord(c, s), items);
    failures.note(failed);
    // The subcategory stays empty: if only the second fails, 1, 3 and 4 keep their figures and the
    // category shows kNotRead.
    if (failed) continue;
    WeightedAverage average = averageOf(items, firstSlot, lastSlot);
    out.category.add(average);
    out.subcategories[static_cast<size_t>(s - 1)] = average;
  }
  return out;
}

IoResult categoryTotal(const ReportFiles& files, int c, int firstSlot, int lastSlot, WeightedAverage& out) {
  // As categoryRunningTotalOf adds them up, with one subcategory read at a time into the same records.
  out = WeightedAverage{};
  std::vector<GradeItemRecord> items;
  for (int s = 1; s <= kSubcategories; ++s) {
    // On failure out keeps what was added so far, such as 1 and 2 when 3 fails, so it counts only
    // after success.
    if (IoResult failed = files.items.readSubcategory(files.index.firstItemRecord(c, s), items)) return failed;
    out.addItems(items, firstSlot, lastSlot);
  }
  return std::nullopt;
}

}  // namespace tw
