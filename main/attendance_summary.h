// The year summary of one student: the totals with their percentages of the
// student days, and the same counts month by month from September to August.
#pragma once

#include <string_view>

#include "common/records/attendance.h"
#include "common/terminal/clock.h"
#include "common/terminal/terminal.h"

namespace tw {

// Draws the summary of the year for the student of that name and waits for
// ESC (every other key is ignored).
void attendanceSummary(Terminal& term, const Clock& clock, const StudentYear& year, std::string_view name);

}  // namespace tw
