// The two reports over the whole class: every category's average (F1 on the
// reports menu) and one category's subcategories (F2).
#pragma once

#include "grades/grade_session.h"

namespace tw {

// Each returns to the reports menu on ESC, the item file closed by then.
// When the grade files cannot be read at all, nothing is shown and each gives
// why; figures whose items cannot be read are marked and the rest shown.
IoResult summaryByCategory(GradeSession& session);
IoResult summaryOfOneCategory(GradeSession& session);

}  // namespace tw
