// What kelo holds for its whole run, handed to each of its screens.
#pragma once

#include "common/program.h"
#include "common/roster.h"

namespace tw {

struct MainSession {
  Platform& p;
  RosterFile& roster;  // open from start-up until the program ends or hands over
  RosterTable& table;
};

}  // namespace tw
