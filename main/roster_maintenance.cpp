#include "main/roster_maintenance.h"

#include "common/messages.h"
#include "common/screen.h"
#include "main/alter_student.h"
#include "main/roster_list.h"

namespace tw {

namespace {

constexpr Position kPark{12, 1};
constexpr int kMenuColumn = 29;

void drawRosterMaintenanceMenu(MainSession& s) {
  s.table.sortByName();
  drawRosterMaintenanceFrame(s);
  const int count = s.table.count();
  drawMenu(s.p.term, kMenuColumn,
           {{7, "F1", "Display Roster", count == 0 ? " (no students to display)" : ""},
            {8, "F2", "Add a Student", s.table.isFull() ? " (Database is full)" : ""},
            {9, "F3", "Alter Student Data", count == 0 ? " (no students to alter)" : ""}});
}

// F2: kelo2 adds the students and hands back to kelo, which comes back here
// by the run state. Returns only when the run state could not be written: the
// teacher is told, and the roster is opened again so that kelo goes on.
void handOverToAddStudent(MainSession& s, MessageLine& message) {
  // Every write to the roster was synced when it was made; closing lets go of it.
  static_cast<void>(s.roster.close());
  if (IoResult failed = writeRunState(s.p.fs, RunState::FromRosterMaintenance)) {
    message.show(s.p.term, message::AddStudentNotStarted.fill({failed->message()}));
    IoError error;
    std::optional<RosterFile> reopened = RosterFile::open(s.p.fs, &error);
    if (reopened)
      s.roster = std::move(*reopened);
    else
      message.show(s.p.term, message::RosterNotReopenedForMenu.fill({error.message()}));
    return;
  }
  // The screen stays as it is: kelo2 clears it.
  s.p.launcher.handOver("kelo2");
}

}  // namespace

void drawRosterMaintenanceFrame(MainSession& s) {
  drawFrame(s.p.term, s.p.clock, Frame{"Roster Maintenance", 31, "ESC to return"});
  drawStudentCountLine(s.p.term, s.table.count());
}

void rosterMaintenanceMenu(MainSession& s) {
  MessageLine message(message::kRosterMenuRow);
  std::optional<std::string> saved;
  for (;;) {
    drawRosterMaintenanceMenu(s);
    if (saved) message.show(s.p.term, *saved);
    saved.reset();
    bool redraw = false;
    while (!redraw) {
      KeyCode key = clockWait(s.p.term, s.p.clock, kPark);
      message.keyPressed(s.p.term);
      if (isChar(key, 'R')) {
        if (s.table.count() > 0) {
          showRosterList(s);
          redraw = true;
        }
      } else if (isChar(key, 'G')) {
        saved = alterStudentInformation(s);
        redraw = true;
      } else if (isChar(key, 'A')) {
        if (!s.table.isFull()) handOverToAddStudent(s, message);
      } else if (isEsc(key)) {
        return;
      }
    }
  }
}

}  // namespace tw
