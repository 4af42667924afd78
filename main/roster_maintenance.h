// Roster maintenance: the menu, the roster list, the student information
// screen and the Alter Student Information screen.
#pragma once

#include "main/main_session.h"

namespace tw {

// The roster maintenance menu. Returns when the teacher leaves it with ESC
// (back to the main menu); F2 hands over to kelo2 and does not return.
void rosterMaintenanceMenu(MainSession& session);

// What the menu and the screens over it share: the frame with "Roster
// Maintenance" and "ESC to return", and the student-count line.
void drawRosterMaintenanceFrame(MainSession& session);

}  // namespace tw
