#include "main/main_program.h"

#include "common/screen.h"

namespace tw {

int runMainProgram(Platform& p, RunState) {
  p.term.bindStandardKeys();
  drawFrame(p.term, p.clock, Frame{});
  while (!isEsc(clockWait(p.term, p.clock, Position{14, 1}))) {
  }
  clearForLeaving(p.term);
  return 0;
}

}  // namespace tw
