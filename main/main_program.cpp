#include "main/main_program.h"

#include <optional>

#include "common/records/roster.h"
#include "common/records/setup.h"
#include "common/screens/screen.h"
#include "main/main_menu.h"
#include "main/main_session.h"
#include "main/roster_maintenance.h"
#include "main/start_up.h"

namespace tw {

int runMainProgram(Platform& p, RunState state) {
  LoadedSetup loaded = loadSetupFile(p.fs);
  if (loaded.outcome == SetupLoad::Unreadable) {
    // Not the same as no file: choosing a new password over one that cannot
    // be read would open the door to anyone.
    p.term.setColour(role::Value, 0);
    p.term.clear();
    drawTitleAndDate(p.term, p.clock);
    return endAfterFailure(p.term, message::StartFailure, {loaded.error.message()});
  }
  SetupFile& setup = loaded.setup;

  if (state == RunState::FreshStart) {
    showSplash(p);
    Access access = loaded.outcome == SetupLoad::Loaded ? askAccessPassword(p, setup) : chooseFirstPassword(p, setup);
    if (access == Access::Refused) return 0;
    if (access == Access::Failed) return 1;
  }

  p.term.setColour(role::Value, 0);
  p.term.clear();
  p.term.bindStandardKeys();

  // A missing roster is not created here: kelodb builds every file at once.
  std::optional<RosterFile> roster;
  if (fileExists(p.fs, kRosterFile)) {
    IoError error;
    roster = RosterFile::open(p.fs, &error);
    if (!roster) return endAfterFailure(p.term, message::StartFailure, {error.message()});
  }
  if (!roster || !roster->holdsAllSlots()) return createDatabasesPath(p, roster);

  RosterTable table;
  if (IoResult failed = loadRosterTable(*roster, table))
    return endAfterFailure(p.term, message::StartFailure, {failed->message()});

  MainSession session{p, *roster, table};
  if (state == RunState::FromRosterMaintenance) rosterMaintenanceMenu(session);
  return mainMenu(session, setup);
}

}  // namespace tw
