// Recording attendance date first: three date pages over the 366 days, a
// whole-day code for the class on the highlighted date, or that date's
// student list and one student's code. Every change is written at once.
#pragma once

#include "common/records/attendance.h"
#include "common/screens/messages.h"
#include "main/main_session.h"

namespace tw {

// Where a change that could not be written is told on a date page: the row
// between its instruction line and its dates.
constexpr int kNotSavedRow = message::kDateCodesRow;

// From date page 1 until ESC on a date page returns to the attendance menu.
void updateAttendance(MainSession& session, AttendanceFile& attendance);

}  // namespace tw
