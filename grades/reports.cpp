/*
 * Draws the reports menu, runs the report picked and draws the menu again when that report
 * returns. ESC leaves both loops at once.
 */
#include "grades/reports.h"

#include "grades/class_reports.h"
#include "grades/student_reports.h"

namespace tw {

void reportsMenu(GradeSession& s) {
  Terminal& term = s.p.term;
  for (;;) {
    drawFrame(term, s.p.clock, gradeFrame("ESC to return"));
    drawMenu(term, 15,
             {{6, "F1", "Summary Report by Category (all students)"},
              {7, "F2", "Summary Report by One Category (all students)"},
              {8, "F3", "Summary Report by Student"},
              {9, "F4", "Grades by Student, Category & Subcategory"}});
    // The student lists of F3 and F4 follow this order.
    s.table.sortByName();
    for (bool chosen = false; !chosen;) {
      // F1 to F4 arrive as the letters R, A, G and E.
      KeyCode key = clockWait(term, s.p.clock, Position{12, 1});
      // Set before the key is looked at, so each report branch ends the wait and brings a redraw;
      // only the last branch takes it back.
      chosen = true;
      if (isChar(key, 'R'))
        summaryByCategory(s);
      else if (isChar(key, 'A'))
        summaryOfOneCategory(s);
      else if (isChar(key, 'G'))
        summaryByStudent(s);
      else if (isChar(key, 'E'))
        gradesByStudent(s);
      else if (isEsc(key))
        return;
      else
        chosen = false;  // ignored: the wait goes on, nothing is redrawn
    }
  }
}

}  // namespace tw
