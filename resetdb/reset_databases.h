// kelodb: from start-up until it hands back to kelo.
#pragma once

#include <optional>

#include "common/program/program.h"

namespace tw {

int runResetProgram(Platform& platform, RunState state);

// The school year to build, asked for at row 12: Enter takes the default,
// four digits from 1901 to 2099 choose another year, anything else asks
// again with a line at row 14 saying what is taken; ESC gives nullopt.
std::optional<int> askSchoolYear(Terminal& term, int defaultYear);

}  // namespace tw
