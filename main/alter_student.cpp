#include "main/alter_student.h"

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

// The chosen student's fields, as stored, in the add-student form. F1 writes
// them back to the student's slot at once; ESC leaves without writing.
Edit editStudent(MainSession& s, int entry) {
  Terminal& term = s.p.term;
  const int slot = s.table.entry(entry).slot;
  drawAlterFrame(s, "Change the fields, then press F1 to save them.");
  RosterRecord stored;
  if (IoResult failed = s.roster.read(slot, stored)) {
    showFormMessage(term, failed->message() + ". Press any key.");
    plainWait(term);
    return Edit::Left;
  }
  term.setColour(colour::Red, 0);
  term.writeAt(25, 40, kFormHelp);
  StudentForm form = StudentForm::filledFrom(stored);
  form.drawLabels(term);
  form.drawValues(term);
  for (;;) {
    form.drawHighlight(term);
    KeyCode key;
    StudentForm::Outcome outcome;
    do {
      key = clockWait(term, s.p.clock);
      if (isEsc(key)) return Edit::Left;
      outcome = form.applyKey(term, key);
    } while (outcome == StudentForm::Outcome::WaitOn);
    clearFormMessage(term);
    if (outcome != StudentForm::Outcome::Submit) continue;
    if (std::optional<std::string> refusal = form.nameRefusal()) {
      showFormMessage(term, *refusal);
      continue;
    }
    RosterRecord changed = form.toRecord();
    if (IoResult failed = s.roster.write(slot, changed)) {
      showFormMessage(term, "Not saved. " + failed->message() + ".");
      continue;
    }
    s.table.entries.at(static_cast<size_t>(entry - 1)).name = changed.studentName;
    return Edit::Saved;
  }
}

}  // namespace

std::optional<std::string> alterStudentInformation(MainSession& s) {
  Terminal& term = s.p.term;
  if (s.table.count() == 0) {
    drawAlterFrame(s, "There are no students on the roster to alter.  Press any key to return.");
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
      return "The information of " + withoutTrailingBlanks(s.table.entry(list.selected).name) + " was saved.";
    // Left without saving: choose again.
  }
}

}  // namespace tw
