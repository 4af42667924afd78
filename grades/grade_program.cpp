#include "grades/grade_program.h"

#include "common/screen.h"

namespace tw {

int runGradeProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);
  p.term.bindStandardKeys(/*withF5=*/false);  // the grade program leaves F5 unbound
  drawFrame(p.term, p.clock, Frame{"kelo1", 36, "ESC to return"});
  while (!isEsc(clockWait(p.term, p.clock, Position{12, 1}))) {
  }
  clearForLeaving(p.term);
  p.launcher.handOver("kelo");
}

}  // namespace tw
