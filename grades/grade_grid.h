// The grade grid: the grades of one dated item for every student, typed,
// erased and saved; the item's weight changed at once with F2.
#pragma once

#include <string>

#include "common/records/grades.h"
#include "common/screens/screen_flow.h"
#include "grades/data_entry.h"
#include "grades/grade_session.h"

namespace tw {

// Item k of the chosen subcategory, whose date is `date`. Gives what the item
// grid does next: on F1 the grades were written and it is left too (data
// entry goes on at the selection screen); on ESC the typed grades are
// dropped and it is drawn again.
Next gradeGrid(GradeSession& session, GradeItemFile& items, const ChosenSubcategory& chosen, int item,
               const std::string& date);

}  // namespace tw
