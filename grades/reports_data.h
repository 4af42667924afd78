// What every grade report reads: the index loaded afresh, the item file open
// for reading, and the weighted averages of a category's four subcategories,
// as far as their items can be read.
#pragma once

#include <array>
#include <optional>

#include "common/records/grades.h"
#include "common/screens/screen.h"

namespace tw {

// The grade files as a report holds them while it is shown. The item file is
// open read-only: no report writes.
struct ReportFiles {
  GradeIndexTable index;
  GradeItemFile items;  // closed as the report is left
};

// Loads the index and opens "grades.dat"; nullopt, with *error saying why,
// when either cannot be read.
std::optional<ReportFiles> openReportFiles(FileSystem& fs, IoError* error);

// What a report shows in place of a figure whose items cannot be read (an
// index record pointing past the end of "grades.dat", a failed read): the
// report goes on with the figures it can read.
constexpr std::string_view kNotRead = "  ???";

// The first failure to read a report's items, told under the report on row 24.
class ReadFailures {
 public:
  void note(const IoResult& failed) {
    if (failed && !first_) first_ = *failed;
  }
  // "???: " and why, when a figure was marked.
  void tell(Terminal& term) const;

 private:
  std::optional<IoError> first_;
};

// Category c's figures over roster slots firstSlot to lastSlot: each
// subcategory's average (items 1 to 144), or nothing where its items cannot
// be read, and the category's own from the four subcategories' totals added
// together, which only stands when all four were read.
struct CategoryFigures {
  std::array<std::optional<WeightedAverage>, kSubcategories> subcategories;
  WeightedAverage category;

  bool complete() const;
  const std::optional<WeightedAverage>& subcategory(int s) const {
    return subcategories.at(static_cast<size_t>(s - 1));
  }
  // Through "###.#", notAvailable without grades, kNotRead when unread.
  std::string subcategoryShown(int s, std::string_view notAvailable) const;
  std::string categoryShown(std::string_view notAvailable) const;
};
CategoryFigures categoryFigures(const ReportFiles& files, int c, int firstSlot, int lastSlot, ReadFailures& failures);

// Category c's average as the summary by category takes it
// (categoryRunningTotalOf), the four subcategories read from the file. In single precision that can
// differ in the last place from CategoryFigures::category, and so round the
// other way.
IoResult categoryTotal(const ReportFiles& files, int c, int firstSlot, int lastSlot, WeightedAverage& out);

// The park position of the report screens' clock wait.
constexpr Position kReportPark{12, 1};

}  // namespace tw
