// The frame every attendance screen shares: "Attendance Records" at row 3,
// column 31, and the screen's help line on row 25.
#pragma once

#include <string_view>

#include "common/screens/screen.h"

namespace tw {

constexpr std::string_view kAttendanceTitle = "Attendance Records";
constexpr int kAttendanceTitleColumn = 31;

inline Frame attendanceFrame(std::string_view help) { return Frame{kAttendanceTitle, kAttendanceTitleColumn, help}; }

}  // namespace tw
