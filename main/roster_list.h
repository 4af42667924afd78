// The roster list over the roster maintenance menu, and the student
// information screen it opens.
#pragma once

#include "common/screens/screen.h"
#include "main/main_session.h"

namespace tw {

// The first row of the roster lists (the roster list and Alter Student
// Information's list): two students to a row from row 6.
constexpr int kStudentListRow = 6;

// The roster list, drawn over the menu screen. F1 (unbound while the list is
// shown) opens the selected student's information; ESC binds F1 to "R" again
// and returns to the menu, which the caller draws anew.
void showRosterList(MainSession& session);

}  // namespace tw
