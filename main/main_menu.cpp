#include "main/main_menu.h"

#include <optional>
#include <string>

#include "common/records/data_folder.h"
#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "main/attendance_menu.h"
#include "main/change_password.h"
#include "main/roster_maintenance.h"
#include "main/start_up.h"

namespace tw {

namespace {

constexpr Position kPark{14, 1};
constexpr int kMenuColumn = 29;

Outcome openAttendance(MainSession& s) {
  std::string notice;
  std::optional<AttendanceFile> attendance = openAttendanceFile(s.fs, &notice);
  if (!attendance) return {Next::Stay, notice};
  clearForLeaving(s.term);
  s.table.sortByName();
  attendanceMenu(s, *attendance);
  static_cast<void>(attendance->close());
  return {Next::Redraw};
}

// F3 and F4: the roster closed, run state 1, the screen cleared, the other
// program started. When the run state cannot be written the other program
// would act on a stale one (kelodb on a 2 resets without asking), so the
// menu stays, with the roster opened again, and says why. When even that
// fails the program ends, with *status to exit with.
Outcome handOverFromMenu(MainSession& s, const char* program, int* status) {
  static_cast<void>(s.roster.close());
  IoResult failed = writeRunState(s.fs, RunState::FromMainMenu);
  // Last year's grade book on a read-only archive can still be read: the
  // run state goes with the hand-over instead of through the file.
  if (failed && folderIsReadOnly()) {
    carryRunState(RunState::FromMainMenu);
    failed = std::nullopt;
  }
  if (!failed) {
    clearForLeaving(s.term);
    s.launcher.handOver(program);
  }
  const std::string why = message::MainMenuFailure.fill({failed->message()});
  IoError reopenError;
  std::optional<RosterFile> reopened = RosterFile::open(s.fs, &reopenError);
  if (!reopened) {
    MessageLine(message::MainMenuFailure.row, role::Warning).show(s.term, why);
    *status = endAfterFailure(s.term, message::RosterNotReopened, {reopenError.message()});
    return {Next::Leave};
  }
  s.roster = std::move(*reopened);
  return {Next::Stay, why};
}

// ESC: run state 0, so that the next start asks for the password.
int leaveProgram(MainSession& s) {
  static_cast<void>(s.roster.close());
  // In a read-only folder there is no run state to set back: the next start
  // asks for the password whatever the file says.
  IoResult failed = writeRunState(s.fs, RunState::FreshStart);
  if (failed && folderIsReadOnly()) failed = std::nullopt;
  if (failed) return endAfterFailure(s.term, message::MainMenuFailure, {failed->message()});
  clearForLeaving(s.term);
  return 0;
}

}  // namespace

int mainMenu(MainSession& s, SetupFile& setup) {
  // A short line under the menu says why a key did not do its work; it stays
  // until the menu is drawn again.
  MessageLine notices(message::kMainMenuRow, role::Warning);
  int status = 0;
  auto handOver = [&](const char* program) {
    return [&s, &status, program] { return handOverFromMenu(s, program, &status); };
  };
  MenuScreen menu{[&] { drawFrame(s.term, s.clock, Frame{}); },
                  kMenuColumn,
                  kPark,
                  {{6, "F1", "Roster Maintenance", 'R',
                    [&] {
                      rosterMaintenanceMenu(s);
                      return Outcome{};
                    }},
                   {7, "F2", "Attendance Records", 'A', [&] { return openAttendance(s); }},
                   {8, "F3", "Grade Records", 'G', handOver("kelo1")},
                   {9, "F4", "Reset databases", 'E', handOver("kelodb")},
                   {10, "F5", "Change Password", 'P',
                    [&] {
                      changePasswordScreen(s, setup);
                      return Outcome{};
                    }},
                   {12, "ESC", "Exit Program", kEsc,
                    [&] {
                      status = leaveProgram(s);
                      return Outcome{Next::Leave};
                    }}},
                  &notices,
                  /*noticeGoesAtNextKey=*/false};
  // Said once: every change is refused anyway, each with its own message.
  runMenu(s.term, s.clock, menu, folderIsReadOnly() ? message::ReadOnlyFolder.fill() : std::string());
  return status;
}

}  // namespace tw
