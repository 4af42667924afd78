// kelo1: from start-up until it hands back to kelo.
#pragma once

#include "common/program/program.h"

namespace tw {

int runGradeProgram(Platform& platform, RunState state);

}  // namespace tw
