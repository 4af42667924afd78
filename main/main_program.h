// kelo, the main program: from start-up to the end of the run.
#pragma once

#include "common/program/program.h"

namespace tw {

// Runs kelo on the given platform; gives the exit status.
int runMainProgram(Platform& platform, RunState state);

}  // namespace tw
