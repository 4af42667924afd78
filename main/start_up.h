// What kelo shows before its main menu: the splash screen, the password
// (or, with no setup file yet, the choice of one), and the notice that sends
// the teacher to database creation.
#pragma once

#include <optional>
#include <string_view>

#include "common/program/program.h"
#include "common/records/roster.h"
#include "common/records/setup.h"
#include "common/screens/messages.h"

namespace tw {

// The box with the product title, the version and the credit lines; waits
// for any key, then clears the screen.
void showSplash(Platform& p);

enum class Access {
  Granted,  // on to the main menu
  Refused,  // the program ends (nothing written)
  Failed    // the program ends after showing why (exit status 1)
};

// The password screen. A right password grants access; a password that an
// older file kept in the clear is replaced there by its hash. A wrong one
// shows the refusal and waits for a key. ESC leaves without a message.
Access askAccessPassword(Platform& p, SetupFile& setup);

// With no setup file: the teacher chooses an access password (4 to 10
// printable characters, typed twice, unseen), saved as its hash. ESC ends.
Access chooseFirstPassword(Platform& p, SetupFile& setup);

// True when none of the data files is there (a roster of no bytes counts as
// absent): the first use, not a damaged roster beside a year of data.
bool isFirstUse(FileSystem& fs);

// The roster is missing or not 36 slots long: the notice, any key, then the
// hand-over to kelodb with run state 2 (the roster closed first). Returns
// only when the run state cannot be written; gives the exit status then.
int createDatabasesPath(Platform& p, std::optional<RosterFile>& roster);

// Before the setup file is saved: "Saving data. Please wait....." at row 23,
// column 1 in colour 6, then colour 0 on 0.
void showSavingLine(Terminal& term);

// A failure that ends the program: the message at its row in colour 4,
// "Hit any key to exit." at row 24, any key, the screen cleared. Gives 1.
int endAfterFailure(Terminal& term, const Message& said, std::initializer_list<std::string_view> values = {});

}  // namespace tw
