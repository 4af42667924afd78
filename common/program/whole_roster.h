// How kelo1 and kelo2 open the roster: only a whole one (all 36 slots), with
// its students loaded. They never create or repair it: a roster that is
// missing or of another size sends them back to kelo, which sends the
// teacher to database creation.
#pragma once

#include <functional>

#include "common/program/program.h"
#include "common/records/roster.h"

namespace tw {

// Gives the open roster with the table loaded. Otherwise hands over to kelo;
// a roster that exists but cannot be opened or read is first told through
// tell(error), which shows it and waits for a key.
RosterFile openWholeRoster(Platform& p, RosterTable& table, const std::function<void(const IoError&)>& tell);

}  // namespace tw
