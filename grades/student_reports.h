// The two reports on one student: the averages of every subcategory and
// category (F3 on the reports menu) and the grade on every item of one
// subcategory over two pages (F4). Both start from the student list.
#pragma once

#include "grades/grade_session.h"

namespace tw {

// Each returns to the reports menu on ESC from its student list, the item
// file closed by then. When the grade files cannot be read at all, nothing is
// shown and each gives why; figures whose items cannot be read are marked and
// the rest shown.
IoResult summaryByStudent(GradeSession& session);
IoResult gradesByStudent(GradeSession& session);

}  // namespace tw
