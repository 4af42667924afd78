#include "main/roster_maintenance.h"

#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "main/alter_student.h"
#include "main/roster_list.h"

namespace tw {

namespace {

constexpr Position kPark{12, 1};
constexpr int kMenuColumn = 29;

// F2: kelo2 adds the students and hands back to kelo, which comes back here
// by the run state. Returns only when the run state could not be written: the
// roster is opened again so that kelo goes on, and the menu says why.
Outcome handOverToAddStudent(MainSession& s) {
  // Every write to the roster was synced when it was made; closing lets go of it.
  static_cast<void>(s.roster.close());
  if (IoResult failed = writeRunState(s.fs, RunState::FromRosterMaintenance)) {
    IoError error;
    std::optional<RosterFile> reopened = RosterFile::open(s.fs, &error);
    if (!reopened) return {Next::Stay, message::RosterNotReopenedForMenu.fill({error.message()})};
    s.roster = std::move(*reopened);
    return {Next::Stay, message::AddStudentNotStarted.fill({failed->message()})};
  }
  // The screen stays as it is: kelo2 clears it.
  s.launcher.handOver("kelo2");
}

}  // namespace

void drawRosterMaintenanceFrame(MainSession& s) {
  drawFrame(s.term, s.clock, Frame{"Roster Maintenance", 31, "ESC to return"});
  drawStudentCountLine(s.term, s.table.count());
}

void rosterMaintenanceMenu(MainSession& s) {
  MessageLine notices(message::kRosterMenuRow);
  auto students = [&] { return s.table.count() > 0; };
  auto noneTo = [&](std::string_view note) {
    return [&s, note] { return s.table.count() == 0 ? note : std::string_view{}; };
  };
  MenuScreen menu{[&] {
                    s.table.sortByName();
                    drawRosterMaintenanceFrame(s);
                  },
                  kMenuColumn,
                  kPark,
                  {{7, "F1", "Display Roster", 'R',
                    [&] {
                      showRosterList(s);
                      return Outcome{};
                    },
                    noneTo(" (no students to display)"), students},
                   {8, "F2", "Add a Student", 'A', [&] { return handOverToAddStudent(s); },
                    [&] { return s.table.isFull() ? std::string_view(" (Database is full)") : std::string_view{}; },
                    [&] { return !s.table.isFull(); }},
                   // Open with no students too: the screen says there is no one to alter.
                   {9, "F3", "Alter Student Data", 'G', [&] { return alterStudentInformation(s); },
                    noneTo(" (no students to alter)")}},
                  &notices};
  runMenu(s.term, s.clock, menu);
}

}  // namespace tw
