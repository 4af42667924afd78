#include "grades/reports.h"

#include "common/screens/messages.h"
#include "common/screens/screen_flow.h"
#include "grades/class_reports.h"
#include "grades/reports_data.h"
#include "grades/student_reports.h"

namespace tw {

namespace {

// A report from the menu: it draws itself and comes back to a menu drawn
// anew, or, when it could not be shown at all, says why under the menu.
std::function<Outcome()> report(GradeSession& s, IoResult (*show)(GradeSession&)) {
  return [&s, show] {
    if (IoResult notShown = show(s)) return Outcome{Next::Stay, message::ReportNotShown.fill({notShown->message()})};
    return Outcome{Next::Redraw};
  };
}

}  // namespace

void reportsMenu(GradeSession& s) {
  Terminal& term = s.term;
  MessageLine notices(message::kReportsMenuRow);
  MenuScreen menu{[&] {
                    drawFrame(term, s.clock, gradeFrame("ESC to return"));
                    // The student lists of F3 and F4 follow this order.
                    s.table.sortByName();
                  },
                  15,
                  kReportPark,
                  {{6, "F1", "Summary Report by Category (all students)", 'R', report(s, summaryByCategory)},
                   {7, "F2", "Summary Report by One Category (all students)", 'A', report(s, summaryOfOneCategory)},
                   {8, "F3", "Summary Report by Student", 'G', report(s, summaryByStudent)},
                   {9, "F4", "Grades by Student, Category & Subcategory", 'E', report(s, gradesByStudent)}},
                  &notices};
  runMenu(term, s.clock, menu);
}

}  // namespace tw
