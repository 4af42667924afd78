// The two reports over the whole class: every category's average (F1 on the
// reports menu) and one category's subcategories (F2).
#pragma once

#include "grades/grade_session.h"

namespace tw {

// Each returns to the reports menu on ESC (or at once when the grade files
// cannot be read); the item file is closed by then.
void summaryByCategory(GradeSession& session);
void summaryOfOneCategory(GradeSession& session);

}  // namespace tw
