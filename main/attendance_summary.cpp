#include "main/attendance_summary.h"

#include <string>

#include "common/picture.h"
#include "common/screen.h"
#include "main/attendance_frame.h"

namespace tw {

namespace {

using T = AttendanceTotals;

// The lines of the summary, one row each from row 6; every label is 17
// characters, so the counts stand at columns 18 to 20.
struct SummaryLine {
  int row;
  std::string_view label;
  T::Category category;  // SchoolDays on row 7 stands for the student days
  bool withPercentage;
};
constexpr SummaryLine kTotalDays{6, "Total days ===== ", T::SchoolDays, false};
constexpr SummaryLine kStudentDays{7, "Student days === ", T::SchoolDays, false};
constexpr SummaryLine kCategoryLines[] = {
    {8, "Days present === ", T::Present, true},      {9, "Days tardy ===== ", T::Tardy, true},
    {10, "Days absent ==== ", T::Absent, true},      {11, "Half days ====== ", T::HalfDays, true},
    {12, "Suspensions ==== ", T::Suspensions, true}, {13, "Confer. days === ", T::Conference, false},
    {14, "Holidays ======= ", T::Holidays, false},
};

constexpr int kGridRow = 5;
constexpr int kGridColumn = 30;  // month i at 30 + 4i

std::string count(int n) { return formatPicture(n, "###"); }

void writeLine(Terminal& term, const SummaryLine& line, int total, const T& totals) {
  std::string figures = count(total);
  if (line.withPercentage) figures += " (" + formatPicture(totals.percentage(line.category), "###.#") + "%)";
  drawLabelled(term, line.row, 1, line.label, figures);
}

void writeMonthGrid(Terminal& term, const T& totals) {
  term.setColour(colour::White, 0);
  term.writeAt(kGridRow, kGridColumn, "Sep Oct Nov Dec Jan Feb Mar Apr May Jun Jul Aug");
  for (int i = 0; i < 12; ++i) {
    const auto& month = totals.month[static_cast<size_t>(i)];
    const int column = kGridColumn + 4 * i;
    term.writeAt(kTotalDays.row, column, count(month[T::SchoolDays]));
    term.writeAt(kStudentDays.row, column, count(totals.studentDaysIn(i)));
    for (const SummaryLine& line : kCategoryLines) term.writeAt(line.row, column, count(month[line.category]));
  }
}

}  // namespace

void attendanceSummary(Terminal& term, const Clock& clock, const StudentYear& year, std::string_view name) {
  drawFrame(term, clock, attendanceFrame("ESC to return"));
  drawLabelled(term, 4, 1, "Student name = ", name, colour::Cyan);
  const T totals = countAttendance(year);
  writeLine(term, kTotalDays, totals.total[T::SchoolDays], totals);
  // No school days: nothing more to say. No student days: no percentage can
  // be worked out, so the lines stop before the first one.
  if (totals.total[T::SchoolDays] != 0) {
    writeLine(term, kStudentDays, totals.studentDays(), totals);
    if (totals.studentDays() != 0) {
      for (const SummaryLine& line : kCategoryLines) writeLine(term, line, totals.total[line.category], totals);
      writeMonthGrid(term, totals);
    }
  }
  while (!isEsc(clockWait(term, clock))) {
  }
}

}  // namespace tw
