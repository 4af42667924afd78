// "attend.dat": one 80-byte record for every day of the school year.
#pragma once

#include <cstddef>

namespace tw {

constexpr const char* kAttendanceFile = "attend.dat";
constexpr int kAttendanceDays = 366;
constexpr size_t kAttendanceRecordLength = 80;

}  // namespace tw
