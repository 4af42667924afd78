#include "grades/reports.h"

namespace tw {

void reportsMenu(GradeSession& s) {
  drawFrame(s.p.term, s.p.clock, gradeFrame("ESC to return"));
  while (!isEsc(clockWait(s.p.term, s.p.clock, Position{12, 1}))) {
  }
}

}  // namespace tw
