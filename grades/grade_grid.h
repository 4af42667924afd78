// The grade grid: the grades of one dated item for every student, typed,
// erased and saved; the item's weight changed at once with F2.
#pragma once

#include <string>

#include "common/grades.h"
#include "grades/data_entry.h"
#include "grades/grade_session.h"

namespace tw {

enum class GridExit {
  Saved,   // F1: the grades were written; data entry goes on at the selection screen
  Escaped  // ESC: the typed grades are dropped; back to the item grid
};

// Item k of the chosen subcategory, whose date is `date`.
GridExit gradeGrid(GradeSession& session, GradeItemFile& items, const ChosenSubcategory& chosen, int item,
                   const std::string& date);

}  // namespace tw
