#include "main/alter_student.h"

#include "common/messages.h"
#include "common/screen.h"
#include "common/student_form.h"
#include "main/roster_list.h"

namespace tw {

namespace {

constexpr std::string_view kTitle = "Alter Student Information";
constexpr int kTitleColumn = 27;
const std::string kHelp = std::string("ESC to return") + std::string(17, ' ');
constexpr int kHelpRow = 24;
constexpr int kBodyRow = 5;
constexpr std::string_view kListHelp = "Cursor keys to select          F1 - Alter Info";
constexpr std::string_view kFormHelp = "F1- Save changes";

void drawAlterFrame(MainSession& s, std::string_view body) {
  drawFrame(s.p.term, s.p.clock, Frame{kTitle, kTitleColumn, kHelp, kHelpRow});
  s.p.term.setColour(colour::Brown, 0);
  s.p.term.writeAt(kBodyRow, 1, body);
}

enum class Edit { Saved, Left };

// Writes the form back to the student's own slot. Gives what to tell the
// teacher when nothing was saved.
std::optional<std::string> saveStudent(MainSession& s, int entry, const StudentForm& form) {
  if (std::optional<std::string> refusal = form.nameRefusal()) return refusal;
  RosterRecord changed = form.toRecord();
  if (IoResult failed = s.roster.write(s.table.entry(entry).slot, changed))
    return message::StudentNotSaved.fill({failed->message()});
  s.table.entries.at(static_cast<size_t>(entry - 1)).name = changed.studentName;
  return std::nullopt;
}

// The chosen student's fields, as stored, in the add-student form. F1 writes
// them back to the student's slot at once; ESC leaves without writing. Each
// key goes to the form, and the screen then draws what the key left stale.
Edit editStudent(MainSession& s, int entry) {
  Terminal& term = s.p.term;
  drawAlterFrame(s, "Change the fields, then press F1 to save them.");
  MessageLine message(message::kFormRow);
  RosterRecord stored;
  if (IoResult failed = s.roster.read(s.table.entry(entry).slot, stored)) {
    message.show(term, message::FormStudentNotRead.fill({failed->message()}));
    plainWait(term);
    return Edit::Left;
  }
  term.setColour(colour::Red, 0);
  term.writeAt(25, 40, kFormHelp);
  StudentForm form = StudentForm::filledFrom(stored);
  form.drawLabels(term);
  form.drawValues(term);
  form.drawHighlight(term);
  for (;;) {
    KeyCode key = clockWait(term, s.p.clock);
    if (isEsc(key)) return Edit::Left;
    StudentForm::Change change = form.applyKey(key);
    if (change.outcome == StudentForm::Outcome::WaitOn) continue;
    message.keyPressed(term);
    if (change.outcome == StudentForm::Outcome::Submit) {
      std::optional<std::string> notSaved = saveStudent(s, entry, form);
      if (!notSaved) return Edit::Saved;
      message.show(term, *notSaved);
    }
    form.drawChange(term, change);
  }
}

}  // namespace

std::optional<std::string> alterStudentInformation(MainSession& s) {
  Terminal& term = s.p.term;
  if (s.table.count() == 0) {
    drawAlterFrame(s, message::NoStudentsToAlter.fill());
    plainWait(term);
    return std::nullopt;
  }
  // F1 chooses and then saves; unbound, "R" is just a letter in the form.
  F1Unbound f1(term);
  SelectionList list = studentList(s.table, kStudentListRow);
  for (;;) {
    drawAlterFrame(s, "Choose the student whose information is to be changed.");
    term.setColour(colour::Red, 0);
    term.writeAt(25, 25, kListHelp);
    list.selected = list.previous = 1;
    list.writeAll(term);
    if (chooseFromList(term, s.p.clock, list, gridMoves::kTwoColumnList).kind == Selection::Kind::Escape)
      return std::nullopt;
    if (editStudent(s, list.selected) == Edit::Saved)
      return message::StudentSaved.fill({withoutTrailingBlanks(s.table.entry(list.selected).name)});
    // Left without saving: choose again.
  }
}

}  // namespace tw
