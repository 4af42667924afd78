// The roster list over the roster maintenance menu, and the student
// information screen it opens.
#pragma once

#include "common/screen.h"
#include "main/main_session.h"

namespace tw {

// The students in the table's order as a two-column list: entry 2k - 1 at row
// 5 + k, column 1, entry 2k at row 5 + k, column 40, each shown by its display
// name. Selection and previous selection start at entry 1.
SelectionList rosterListItems(const RosterTable& table);

// The roster list, drawn over the menu screen. F1 (unbound while the list is
// shown) opens the selected student's information; ESC binds F1 to "R" again
// and returns to the menu, which the caller draws anew.
void showRosterList(MainSession& session);

}  // namespace tw
