// The two reports on one student: the averages of every subcategory and
// category (F3 on the reports menu) and the grade on every item of one
// subcategory over two pages (F4). Both start from the student list.
#pragma once

#include "grades/grade_session.h"

namespace tw {

// Each returns to the reports menu on ESC from its student list (or at once
// when the grade files cannot be read); the item file is closed by then.
void summaryByStudent(GradeSession& session);
void gradesByStudent(GradeSession& session);

}  // namespace tw
