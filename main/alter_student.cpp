#include "main/alter_student.h"

#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "common/screens/student_form.h"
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
  drawFrame(s.term, s.clock, Frame{kTitle, kTitleColumn, kHelp, kHelpRow});
  s.term.setColour(role::Label, 0);
  s.term.writeAt(kBodyRow, 1, body);
}

// Writes the form back to the student's own slot, and the list is left with
// the line to show on the menu. When nothing was saved, says why and the
// form stays.
Outcome saveStudent(MainSession& s, int entry, const StudentForm& form) {
  if (std::optional<std::string> refusal = form.nameRefusal()) return {Next::Stay, *refusal};
  RosterRecord changed = form.toRecord();
  if (IoResult failed = s.roster.write(s.table.entry(entry).slot, changed))
    return {Next::Stay, message::StudentNotSaved.fill({failed->message()})};
  s.table.entries.at(static_cast<size_t>(entry - 1)).name = changed.studentName;
  return {Next::Leave, message::StudentSaved.fill({withoutTrailingBlanks(changed.studentName)})};
}

// The chosen student's fields, as stored, in the add-student form. F1 writes
// them back to the student's slot at once; ESC leaves without writing, back
// to the list.
Outcome editStudent(MainSession& s, int entry) {
  Terminal& term = s.term;
  drawAlterFrame(s, "Change the fields, then press F1 to save them.");
  MessageLine message(message::kFormRow);
  RosterRecord stored;
  if (IoResult failed = s.roster.read(s.table.entry(entry).slot, stored)) {
    message.show(term, message::FormStudentNotRead.fill({failed->message()}));
    plainWait(term);
    return {Next::Redraw};
  }
  term.setColour(role::Help, 0);
  term.writeAt(25, 40, kFormHelp);
  StudentForm form = StudentForm::filledFrom(stored);
  form.drawLabels(term);
  form.drawValues(term);
  form.drawHighlight(term);
  bool saved = false;
  Outcome edited = runStudentForm(term, &s.clock, form, message, [&] {
    Outcome submitted = saveStudent(s, entry, form);
    saved = submitted.next != Next::Stay;
    return submitted;
  });
  // ESC: the list again, to choose another student.
  return saved ? edited : Outcome{Next::Redraw};
}

}  // namespace

Outcome alterStudentInformation(MainSession& s) {
  Terminal& term = s.term;
  if (s.table.count() == 0) {
    drawAlterFrame(s, message::NoStudentsToAlter.fill());
    plainWait(term);
    return {Next::Redraw};
  }
  // F1 chooses and then saves; unbound, "R" is just a letter in the form.
  F1Unbound f1(term);
  ChoiceList students{studentList(s.table, kStudentListRow), gridMoves::kTwoColumnList};
  Outcome saved;
  runList(term, s.clock, students,
          {[&] {
             drawAlterFrame(s, "Choose the student whose information is to be changed.");
             term.setColour(role::Help, 0);
             term.writeAt(25, 25, kListHelp);
             // The list starts from the first student each time.
             students.remembered = 1;
             return true;
           },
           [&](int entry) {
             saved = editStudent(s, entry);
             return saved.next;
           }});
  return {Next::Redraw, saved.notice};
}

}  // namespace tw
