#include "main/attendance_menu.h"

#include <cerrno>

#include "common/attendance.h"
#include "common/screen.h"

namespace tw {

std::optional<RecordFile> openAttendanceFile(FileSystem& fs, std::string* notice) {
  const std::string damaged = "The attendance database (attend.dat) is missing or damaged.";
  IoError error;
  std::optional<RecordFile> file =
      RecordFile::open(fs, kAttendanceFile, kAttendanceRecordLength, RecordFile::Mode::ReadWrite, &error);
  if (!file) {
    *notice = error.errorNumber == ENOENT ? damaged : error.message();
    return std::nullopt;
  }
  if (!file->holdsExactly(kAttendanceDays)) {
    *notice = damaged;
    return std::nullopt;
  }
  return file;
}

void attendanceMenu(MainSession& s, RecordFile&) {
  drawFrame(s.p.term, s.p.clock, Frame{"Attendance Records", 31, "ESC to return"});
  drawStudentCountLine(s.p.term, s.table.count());
  while (!isEsc(clockWait(s.p.term, s.p.clock, Position{12, 1}))) {
  }
}

}  // namespace tw
