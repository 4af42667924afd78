#include "main/main_menu.h"

#include <optional>
#include <string>

#include "common/data_folder.h"
#include "common/messages.h"
#include "common/screen.h"
#include "main/attendance_menu.h"
#include "main/change_password.h"
#include "main/roster_maintenance.h"
#include "main/start_up.h"

namespace tw {

namespace {

constexpr Position kPark{14, 1};

void drawMainMenu(Platform& p) {
  drawFrame(p.term, p.clock, Frame{});
  drawMenu(p.term, 29,
           {{6, "F1", "Roster Maintenance"},
            {7, "F2", "Attendance Records"},
            {8, "F3", "Grade Records"},
            {9, "F4", "Reset databases"},
            {10, "F5", "Change Password"},
            {12, "ESC", "Exit Program"}});
}

// A short line under the menu that says why a key did not do its work.
void showNotice(Terminal& term, const Message& said, std::initializer_list<std::string_view> values = {}) {
  MessageLine(said.row, colour::Red).show(term, said.fill(values));
}
void showNotice(Terminal& term, std::string_view text) {
  MessageLine(message::kMainMenuRow, colour::Red).show(term, text);
}

enum class Outcome { Redraw, Stay };

Outcome openAttendance(MainSession& s) {
  std::string notice;
  std::optional<AttendanceFile> attendance = openAttendanceFile(s.p.fs, &notice);
  if (!attendance) {
    showNotice(s.p.term, notice);
    return Outcome::Stay;
  }
  clearForLeaving(s.p.term);
  s.table.sortByName();
  attendanceMenu(s, *attendance);
  static_cast<void>(attendance->close());
  return Outcome::Redraw;
}

// F3 and F4: the roster closed, run state 1, the screen cleared, the other
// program started. When the run state cannot be written the other program
// would act on a stale one (kelodb on a 2 resets without asking), so the
// menu stays, with the roster opened again, and says why. Gives the exit
// status when even that fails.
std::optional<int> handOverFromMenu(MainSession& s, const char* program) {
  static_cast<void>(s.roster.close());
  IoResult failed = writeRunState(s.p.fs, RunState::FromMainMenu);
  // Last year's grade book on a read-only archive can still be read: the
  // run state goes with the hand-over instead of through the file.
  if (failed && folderIsReadOnly()) {
    carryRunState(RunState::FromMainMenu);
    failed = std::nullopt;
  }
  if (!failed) {
    clearForLeaving(s.p.term);
    s.p.launcher.handOver(program);
  }
  IoError reopenError;
  std::optional<RosterFile> reopened = RosterFile::open(s.p.fs, &reopenError);
  showNotice(s.p.term, message::MainMenuFailure, {failed->message()});
  if (!reopened) return endAfterFailure(s.p.term, message::RosterNotReopened, {reopenError.message()});
  s.roster = std::move(*reopened);
  return std::nullopt;
}

int leaveProgram(MainSession& s) {
  static_cast<void>(s.roster.close());
  // In a read-only folder there is no run state to set back: the next start
  // asks for the password whatever the file says.
  IoResult failed = writeRunState(s.p.fs, RunState::FreshStart);
  if (failed && folderIsReadOnly()) failed = std::nullopt;
  if (failed) {
    return endAfterFailure(s.p.term, message::MainMenuFailure, {failed->message()});
  }
  clearForLeaving(s.p.term);
  return 0;
}

}  // namespace

int mainMenu(MainSession& s, SetupFile& setup) {
  // Said once: every change is refused anyway, each with its own message.
  bool tellReadOnly = folderIsReadOnly();
  for (;;) {
    drawMainMenu(s.p);
    if (tellReadOnly) {
      showNotice(s.p.term, message::ReadOnlyFolder);
      tellReadOnly = false;
    }
    Outcome outcome = Outcome::Stay;
    while (outcome == Outcome::Stay) {
      KeyCode key = clockWait(s.p.term, s.p.clock, kPark);
      if (isChar(key, 'R')) {
        rosterMaintenanceMenu(s);
        outcome = Outcome::Redraw;
      } else if (isChar(key, 'A')) {
        outcome = openAttendance(s);
      } else if (isChar(key, 'P')) {
        changePasswordScreen(s.p, setup);
        outcome = Outcome::Redraw;
      } else if (isChar(key, 'G')) {
        if (std::optional<int> status = handOverFromMenu(s, "kelo1")) return *status;
      } else if (isChar(key, 'E')) {
        if (std::optional<int> status = handOverFromMenu(s, "kelodb")) return *status;
      } else if (isEsc(key)) {
        return leaveProgram(s);
      }
    }
  }
}

}  // namespace tw
