#include "main/roster_maintenance.h"

#include "common/screen.h"

namespace tw {

void rosterMaintenanceMenu(MainSession& s) {
  drawFrame(s.p.term, s.p.clock, Frame{"Roster Maintenance", 31, "ESC to return"});
  drawStudentCountLine(s.p.term, s.table.count());
  while (!isEsc(clockWait(s.p.term, s.p.clock, Position{12, 1}))) {
  }
}

}  // namespace tw
