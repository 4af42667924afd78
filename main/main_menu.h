// kelo's main menu: roster, attendance, grades, database reset, password.
#pragma once

#include "common/records/setup.h"
#include "main/main_session.h"

namespace tw {

// Runs the main menu until the teacher leaves with ESC (run state 0 is
// written and the screen cleared) and gives the exit status then. F3 and F4
// hand over to kelo1 and kelodb and do not return.
int mainMenu(MainSession& session, SetupFile& setup);

}  // namespace tw
