#include "addstudent/add_student.h"

#include "common/screen.h"

namespace tw {

int runAddStudentProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);
  p.term.bindStandardKeys();
  drawFrame(p.term, p.clock, Frame{"kelo2", 36, "ESC to return"});
  while (!isEsc(clockWait(p.term, p.clock, Position{12, 1}))) {
  }
  clearForLeaving(p.term);
  p.launcher.handOver("kelo");
}

}  // namespace tw
