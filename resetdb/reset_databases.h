// kelodb: from start-up until it hands back to kelo.
#pragma once

#include "common/program.h"

namespace tw {

int runResetProgram(Platform& platform, RunState state);

}  // namespace tw
