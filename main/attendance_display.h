// One student's year, day by day: the student selection (no clock while it
// waits), the student's year read in one pass, and four pages of days, each
// with F2 to the year summary.
#pragma once

#include "common/records/attendance.h"
#include "common/screens/messages.h"
#include "main/main_session.h"

namespace tw {

// Where the selection screen tells that the year could not be read.
constexpr int kDisplayReadFailureRow = message::YearNotRead.row;

// From the selection screen until ESC there returns to the attendance menu.
void displayAttendance(MainSession& session, const AttendanceFile& attendance);

}  // namespace tw
