#include "grades/reports.h"

#include "common/messages.h"
#include "grades/class_reports.h"
#include "grades/student_reports.h"

namespace tw {

void reportsMenu(GradeSession& s) {
  Terminal& term = s.p.term;
  // Why the last report chosen could not be shown; it goes at the next key.
  MessageLine notice(message::kReportsMenuRow);
  IoResult notShown;
  for (;;) {
    drawFrame(term, s.p.clock, gradeFrame("ESC to return"));
    drawMenu(term, 15,
             {{6, "F1", "Summary Report by Category (all students)"},
              {7, "F2", "Summary Report by One Category (all students)"},
              {8, "F3", "Summary Report by Student"},
              {9, "F4", "Grades by Student, Category & Subcategory"}});
    if (notShown) notice.show(term, message::ReportNotShown.fill({notShown->message()}));
    // The student lists of F3 and F4 follow this order.
    s.table.sortByName();
    for (bool chosen = false; !chosen;) {
      KeyCode key = clockWait(term, s.p.clock, Position{12, 1});
      notice.keyPressed(term);
      chosen = true;
      if (isChar(key, 'R'))
        notShown = summaryByCategory(s);
      else if (isChar(key, 'A'))
        notShown = summaryOfOneCategory(s);
      else if (isChar(key, 'G'))
        notShown = summaryByStudent(s);
      else if (isChar(key, 'E'))
        notShown = gradesByStudent(s);
      else if (isEsc(key))
        return;
      else
        chosen = false;  // ignored: the wait goes on, nothing is redrawn
    }
  }
}

}  // namespace tw
