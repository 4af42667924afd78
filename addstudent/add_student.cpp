#include "addstudent/add_student.h"

#include "common/program/whole_roster.h"
#include "common/records/roster.h"
#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/student_form.h"

namespace tw {

namespace {

constexpr Position kHelpAt{25, 40};
constexpr std::string_view kHelp = "F1- Add to database";

// Writes the form into the slot after the last student; the next form
// follows. When nothing was added, says why and the form stays.
Outcome addStudent(RosterFile& roster, RosterTable& table, const StudentForm& form) {
  if (table.isFull()) return {Next::Stay, message::RosterFull.fill()};
  if (std::optional<std::string> refusal = form.nameRefusal()) return {Next::Stay, *refusal};
  RosterRecord record = form.toRecord();
  int slot = table.highestSlot + 1;
  if (IoResult failed = roster.write(slot, record))
    return {Next::Stay, message::StudentNotAdded.fill({failed->message()})};
  table.entries.push_back({record.studentName, slot});
  table.highestSlot = slot;
  return {Next::Redraw};
}

// One form after another until ESC.
void runForms(Terminal& term, RosterFile& roster, RosterTable& table) {
  MessageLine message(message::kFormRow);
  for (;;) {
    StudentForm form;
    drawStudentCountLine(term, table.count());
    form.drawLabels(term);
    form.drawValues(term);
    form.drawHighlight(term);
    if (runStudentForm(term, nullptr, form, message, [&] { return addStudent(roster, table, form); }).next ==
        Next::Leave)
      return;
    for (int row = 7; row <= 14; ++row) blankRow(term, row);
  }
}

}  // namespace

int runAddStudentProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);
  p.term.setColour(role::Value, 0);
  p.term.clear();
  p.term.bindStandardKeys();
  RosterTable table;
  RosterFile roster = openWholeRoster(p, table, [&](const IoError& error) {
    MessageLine(message::RosterUnreadable.row).show(p.term, message::RosterUnreadable.fill({error.message()}));
    plainWait(p.term);
  });
  p.term.setColour(role::Help, 0);
  p.term.writeAt(kHelpAt.row, kHelpAt.column, kHelp);
  {
    // F1 adds the student on the screen; unbound, it cannot be typed as "R".
    F1Unbound f1(p.term);
    runForms(p.term, roster, table);
  }
  // Every added student was synced as it was written; closing only lets go of the file.
  static_cast<void>(roster.close());
  p.launcher.handOver("kelo");
}

}  // namespace tw
