// Alter Student Information: choose a student from a list like the roster
// list, change that student's fields in the add-student form, and F1 writes
// the record back to the same slot (so attendance and grades stay with the
// student). Reached with F3 from the roster maintenance menu, whatever the count.
#pragma once

#include "common/screens/screen_flow.h"
#include "main/main_session.h"

namespace tw {

// Returns to the roster maintenance menu, which is drawn (and sorted) anew,
// with the line to show there when a student's information was saved.
Outcome alterStudentInformation(MainSession& session);

}  // namespace tw
