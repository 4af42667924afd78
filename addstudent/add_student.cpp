#include "addstudent/add_student.h"

#include "common/messages.h"
#include "common/roster.h"
#include "common/screen.h"
#include "common/student_form.h"
#include "common/whole_roster.h"

namespace tw {

namespace {

constexpr Position kHelpAt{25, 40};
constexpr std::string_view kHelp = "F1- Add to database";

// Writes the form into the slot after the last student. Gives what to tell the
// teacher when nothing was added.
std::optional<std::string> addStudent(RosterFile& roster, RosterTable& table, const StudentForm& form) {
  if (table.isFull()) return message::RosterFull.fill();
  if (std::optional<std::string> refusal = form.nameRefusal()) return refusal;
  RosterRecord record = form.toRecord();
  int slot = table.highestSlot + 1;
  if (IoResult failed = roster.write(slot, record)) return message::StudentNotAdded.fill({failed->message()});
  table.entries.push_back({record.studentName, slot});
  table.highestSlot = slot;
  return std::nullopt;
}

// One form after another until ESC. Each key goes to the form, and the
// screen then draws what the key left stale.
void runForms(Terminal& term, RosterFile& roster, RosterTable& table) {
  MessageLine message(message::kFormRow);
  for (;;) {
    StudentForm form;
    drawStudentCountLine(term, table.count());
    form.drawLabels(term);
    form.drawValues(term);
    form.drawHighlight(term);
    for (;;) {
      KeyCode key = keyWait(term);
      if (isEsc(key)) return;
      StudentForm::Change change = form.applyKey(key);
      if (change.outcome == StudentForm::Outcome::WaitOn) continue;
      message.keyPressed(term);
      if (change.outcome == StudentForm::Outcome::Submit) {
        std::optional<std::string> notAdded = addStudent(roster, table, form);
        if (!notAdded) break;
        message.show(term, *notAdded);
      }
      form.drawChange(term, change);
    }
    for (int row = 7; row <= 14; ++row) blankRow(term, row);
  }
}

}  // namespace

int runAddStudentProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);
  p.term.setColour(colour::White, 0);
  p.term.clear();
  p.term.bindStandardKeys();
  RosterTable table;
  RosterFile roster = openWholeRoster(p, table, [&](const IoError& error) {
    MessageLine(message::RosterUnreadable.row).show(p.term, message::RosterUnreadable.fill({error.message()}));
    plainWait(p.term);
  });
  p.term.setColour(colour::Red, 0);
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
