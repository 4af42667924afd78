#include "main/attendance_menu.h"

#include <cerrno>

#include "common/messages.h"
#include "common/screen.h"
#include "main/attendance_display.h"
#include "main/attendance_frame.h"
#include "main/attendance_update.h"

namespace tw {

namespace {

constexpr Position kPark{12, 1};

void drawAttendanceMenu(MainSession& s) {
  drawFrame(s.p.term, s.p.clock, Frame{kAttendanceTitle, kAttendanceTitleColumn, "ESC to return"});
  drawStudentCountLine(s.p.term, s.table.count());
  drawMenu(s.p.term, 25, {{7, "F1", "Display Attendance Records"}, {8, "F2", "Update Attendance Records"}});
}

}  // namespace

std::optional<AttendanceFile> openAttendanceFile(FileSystem& fs, std::string* notice) {
  IoError error;
  std::optional<AttendanceFile> file = AttendanceFile::open(fs, &error);
  if (!file) {
    *notice = error.errorNumber == ENOENT ? message::AttendanceDamaged.fill()
                                          : message::MainMenuFailure.fill({error.message()});
    return std::nullopt;
  }
  if (!file->holdsAllDays()) {
    *notice = message::AttendanceDamaged.fill();
    return std::nullopt;
  }
  return file;
}

void attendanceMenu(MainSession& s, AttendanceFile& attendance) {
  for (;;) {
    drawAttendanceMenu(s);
    for (;;) {
      KeyCode key = clockWait(s.p.term, s.p.clock, kPark);
      // Both entries need a student to show or update.
      bool students = s.table.count() > 0;
      if (isChar(key, 'R') && students) {
        displayAttendance(s, attendance);
        break;
      }
      if (isChar(key, 'A') && students) {
        updateAttendance(s, attendance);
        break;
      }
      if (isEsc(key)) return;
    }
  }
}

}  // namespace tw
