#include "grades/grade_program.h"

#include <optional>

#include "common/roster.h"
#include "common/screen.h"
#include "grades/grade_menu.h"
#include "grades/grade_session.h"

namespace tw {

namespace {

// Gives the roster as kelo1 reads it, with the students loaded. A roster that
// is missing or of another size is not touched: kelo, started instead, sends
// the teacher to database creation. One that cannot be opened or read is
// named on the screen first.
RosterFile openRoster(Platform& p, RosterTable& table) {
  std::optional<long long> size = fileSize(p.fs, kRosterFile);
  if (!size || *size != static_cast<long long>(kRosterSlots * kRosterRecordLength)) p.launcher.handOver("kelo");
  IoError error;
  std::optional<RosterFile> roster = RosterFile::open(p.fs, &error);
  IoResult failed;
  if (!roster)
    failed = error;
  else if (!roster->holdsAllSlots())
    p.launcher.handOver("kelo");
  else
    failed = loadRosterTable(*roster, table);
  if (failed) {
    drawFrame(p.term, p.clock, gradeFrame(""));
    p.term.setColour(colour::Brown, 0);
    p.term.writeAt(12, 1, failed->message() + ". Press any key.");
    plainWait(p.term);
    if (roster) static_cast<void>(roster->close());  // only read: nothing to lose in closing
    clearForLeaving(p.term);
    p.launcher.handOver("kelo");
  }
  return std::move(*roster);
}

}  // namespace

int runGradeProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);
  p.term.setColour(colour::White, 0);
  p.term.clear();
  p.term.bindStandardKeys(/*withF5=*/false);  // the grade program leaves F5 unbound
  RosterTable table;
  RosterFile roster = openRoster(p, table);
  GradeSession session{p, table};
  gradeMenu(session);
  // kelo1 only reads the roster: closing it lets go of it.
  static_cast<void>(roster.close());
  clearForLeaving(p.term);
  p.launcher.handOver("kelo");
}

}  // namespace tw
