// The grade menu: F1 data entry, F2 the reports, ESC back to kelo.
#pragma once

#include "grades/grade_session.h"

namespace tw {

// True when "grades.idx" holds its 40 records of 38 bytes and "grades.dat"
// its 6000 of 271, no byte more or less.
bool gradeFilesWhole(FileSystem& fs);

// Shows the menu (the roster table sorted on every draw) until ESC.
void gradeMenu(GradeSession& session);

}  // namespace tw
