#include "grades/grade_program.h"

#include <optional>

#include "common/program/whole_roster.h"
#include "common/records/roster.h"
#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "grades/grade_menu.h"
#include "grades/grade_session.h"

namespace tw {

namespace {

// A roster that cannot be read is named on a framed screen first.
void tellRosterFailure(Platform& p, const IoError& error) {
  drawFrame(p.term, p.clock, gradeFrame(""));
  p.term.setColour(role::Label, 0);
  p.term.writeAt(message::GradeRosterUnreadable.row, 1, message::GradeRosterUnreadable.fill({error.message()}));
  plainWait(p.term);
  clearForLeaving(p.term);
}

}  // namespace

int runGradeProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);
  p.term.setColour(role::Value, 0);
  p.term.clear();
  p.term.bindStandardKeys(/*withF5=*/false);  // the grade program leaves F5 unbound
  RosterTable table;
  RosterFile roster = openWholeRoster(p, table, [&](const IoError& error) { tellRosterFailure(p, error); });
  GradeSession session{p, table};
  gradeMenu(session);
  // kelo1 only reads the roster: closing it lets go of it.
  static_cast<void>(roster.close());
  clearForLeaving(p.term);
  p.launcher.handOver("kelo");
}

}  // namespace tw
