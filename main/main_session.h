// What kelo holds for its whole run, handed to each of its screens.
#pragma once

#include "common/program/program.h"
#include "common/records/roster.h"

namespace tw {

// The platform (term, clock, fs, launcher) with kelo's open roster and its table.
struct MainSession : Platform {
  RosterFile& roster;  // open from start-up until the program ends or hands over
  RosterTable& table;
};

}  // namespace tw
