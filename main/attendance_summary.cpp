#include "main/attendance_summary.h"

#include <string>

#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "common/text/picture.h"
#include "main/attendance_frame.h"

namespace tw {

namespace {

using T = AttendanceTotals;

// Every label is 17 characters, so the counts stand at columns 18 to 20.
constexpr int kTotalDaysRow = 6;
constexpr int kStudentDaysRow = 7;
constexpr std::string_view kTotalDaysLabel = "Total days ===== ";
constexpr std::string_view kStudentDaysLabel = "Student days === ";

// The lines of one category each, rows 8 to 14; the first five with their
// share of the student days.
struct CategoryLine {
  int row;
  std::string_view label;
  T::Category category;
  bool withPercentage;
};
constexpr CategoryLine kCategoryLines[] = {
    {8, "Days present === ", T::Present, true},      {9, "Days tardy ===== ", T::Tardy, true},
    {10, "Days absent ==== ", T::Absent, true},      {11, "Half days ====== ", T::HalfDays, true},
    {12, "Suspensions ==== ", T::Suspensions, true}, {13, "Confer. days === ", T::Conference, false},
    {14, "Holidays ======= ", T::Holidays, false},
};

constexpr int kGridRow = 5;
constexpr int kGridColumn = 30;  // month i at 30 + 4i

std::string count(int n) { return formatPicture(n, "###"); }

void writeCategoryLine(Terminal& term, const CategoryLine& line, const T& totals) {
  std::string figures = count(totals.total[line.category]);
  if (line.withPercentage) figures += " (" + formatPicture(totals.percentage(line.category), "###.#") + "%)";
  drawLabelled(term, line.row, 1, line.label, figures);
}

void writeMonthGrid(Terminal& term, const T& totals) {
  term.setColour(role::Value, 0);
  term.writeAt(kGridRow, kGridColumn, "Sep Oct Nov Dec Jan Feb Mar Apr May Jun Jul Aug");
  for (int i = 0; i < 12; ++i) {
    const auto& month = totals.month[static_cast<size_t>(i)];
    const int column = kGridColumn + 4 * i;
    term.writeAt(kTotalDaysRow, column, count(month[T::SchoolDays]));
    term.writeAt(kStudentDaysRow, column, count(totals.studentDaysIn(i)));
    for (const CategoryLine& line : kCategoryLines) term.writeAt(line.row, column, count(month[line.category]));
  }
}

}  // namespace

void attendanceSummary(Terminal& term, const Clock& clock, const StudentYear& year, std::string_view name) {
  drawFrame(term, clock, attendanceFrame("ESC to return"));
  drawLabelled(term, 4, 1, "Student name = ", name, role::Heading);
  const T totals = countAttendance(year);
  drawLabelled(term, kTotalDaysRow, 1, kTotalDaysLabel, count(totals.total[T::SchoolDays]));
  // No school days: nothing more to say. No student days: no percentage can
  // be worked out, so the lines stop before the first one.
  if (totals.total[T::SchoolDays] != 0) {
    drawLabelled(term, kStudentDaysRow, 1, kStudentDaysLabel, count(totals.studentDays()));
    if (totals.studentDays() != 0) {
      for (const CategoryLine& line : kCategoryLines) writeCategoryLine(term, line, totals);
      writeMonthGrid(term, totals);
    }
  }
  waitForEsc(term, clock);
}

}  // namespace tw
