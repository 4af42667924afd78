// What the printed reports show, read from the data files in one go: the
// school year, every student's details, year of attendance with its totals
// and grade averages, the grade book, and the class's category figures. The
// figures are those the screens compute (the year summary, the student
// summary report, the summary by category).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/records/attendance.h"
#include "common/records/grades.h"
#include "common/records/record_file.h"
#include "common/records/roster.h"

namespace tw {

struct StudentReport {
  int slot = 0;
  RosterRecord record;
  StudentYear year;
  AttendanceTotals totals;
  // As the summary report by student takes them: every category, its
  // subcategories' totals added together.
  std::array<CategoryAverages, kCategories> averages;
};

struct ClassReport {
  int firstYear = 0;  // the school year runs from September of this year
  GradeIndexTable index;
  // items[c - 1][s - 1]: items 1 to 144 of subcategory s of category c.
  std::array<std::array<std::vector<GradeItemRecord>, kSubcategories>, kCategories> items;
  std::vector<StudentReport> students;  // in name order
  // The summary by category: one running total over all students of each
  // category in use; empty for a category whose name begins with "Cat".
  std::array<WeightedAverage, kCategories> classAverages;

  const std::vector<GradeItemRecord>& itemsOf(int c, int s) const {
    return items.at(static_cast<size_t>(c - 1)).at(static_cast<size_t>(s - 1));
  }
};

// Refuses a folder whose data files are not all there and whole (naming the
// file), or in which a reset was cut short. Then reads everything. The year
// of today (from the clock) picks the century of the file's two-digit years.
IoResult loadClassReport(FileSystem& fs, int todaysYear, ClassReport& out);

// The first year of the school year whose 1 September has the two-digit
// year `yy`: the one of that century nearest to today's year.
int schoolYearFromTwoDigits(int yy, int todaysYear);

}  // namespace tw
