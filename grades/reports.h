// The reports menu of the grade program and the four reports behind it.
#pragma once

#include "grades/grade_session.h"

namespace tw {

// The reports menu (F2 on the grade menu, after the grade files were found
// whole). Returns on ESC; the grade menu then draws itself anew.
void reportsMenu(GradeSession& session);

}  // namespace tw
