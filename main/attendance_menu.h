// The attendance side of kelo: the attendance file as the main menu opens it,
// and the attendance menu with its two entries, the display and the update.
#pragma once

#include <optional>
#include <string>

#include "common/records/attendance.h"
#include "main/main_session.h"

namespace tw {

// Opens "attend.dat" for reading and writing when it is there and exactly
// 366 records of 80 bytes long. Never creates or changes the file. On
// failure *notice says what is wrong, in a line for the main menu.
std::optional<AttendanceFile> openAttendanceFile(FileSystem& fs, std::string* notice);

// The attendance menu, on the open attendance file (the caller closes it).
// Returns on ESC.
void attendanceMenu(MainSession& session, AttendanceFile& attendance);

}  // namespace tw
