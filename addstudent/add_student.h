// kelo2: from start-up until it hands back to kelo.
#pragma once

#include "common/program/program.h"

namespace tw {

int runAddStudentProgram(Platform& platform, RunState state);

}  // namespace tw
