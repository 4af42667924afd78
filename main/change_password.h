// The Change Password/Printer screen of the main menu.
#pragma once

#include "common/program/program.h"
#include "common/records/setup.h"

namespace tw {

// Asks for the current access password, then the new one twice, all unseen;
// saves the setup file with the new password's hash. Strings 1, 2, 4 and 5
// are kept as loaded. ESC at any prompt returns at once; otherwise the
// outcome is shown and any key returns.
void changePasswordScreen(Platform& p, SetupFile& setup);

}  // namespace tw
