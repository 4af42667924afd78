/*
 * Opens the attendance file, checks its length, and runs the menu of two entries over it. The
 * opener hands the file to its caller, which lends it by reference to the menu, and the menu lends
 * it on to the display and update screens. A failed open gives no file, only a line of text for
 * the caller to show.
 */
#include "main/attendance_menu.h"

#include <cerrno>

#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "main/attendance_display.h"
#include "main/attendance_frame.h"
#include "main/attendance_update.h"

namespace tw {

namespace {

constexpr Position kPark{12, 1};
constexpr int kMenuColumn = 25;

}  // namespace

std::optional<AttendanceFile> openAttendanceFile(FileSystem& fs, std::string* notice) {
  IoError error;
  std::optional<AttendanceFile> file = AttendanceFile::open(fs, &error);
  // A file that is not there (ENOENT) gets the same line as one of the wrong length; other errors
  // are told with their own message.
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
  // Both entries need a student to show or update.
  auto students = [&] { return s.table.count() > 0; };
  // The entries capture `s`, `attendance` and `students` by reference, so the menu must not
  // outlive this call.
  MenuScreen menu{[&] {
                    drawFrame(s.term, s.clock, attendanceFrame("ESC to return"));
                    drawStudentCountLine(s.term, s.table.count());
                  },
                  kMenuColumn,
                  kPark,
                  {{7,
                    "F1",
                    "Display Attendance Records",
                    'R',
                    [&] {
                      displayAttendance(s, attendance);
                      return Outcome{};
                    },
                    {},
                    students},
                   {8,
                    "F2",
                    "Update Attendance Records",
                    'A',
                    [&] {
                      updateAttendance(s, attendance);
                      return Outcome{};
                    },
                    {},
                    students}}};
  runMenu(s.term, s.clock, menu);
}

}  // namespace tw
