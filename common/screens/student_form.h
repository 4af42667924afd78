// The eight-field student form: the add-student program fills a blank one
// for each new student, and kelo's Alter Student Information screen fills one
// from a stored slot. Both draw it at the same places and edit it by the same
// key rules; the screens decide what F1 and ESC do. A key changes only the
// form's state and says what of the screen it left stale; the screen then
// draws that from the state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/records/roster.h"
#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "common/terminal/terminal.h"

namespace tw {

constexpr int kStudentFormFields = 8;

// One field: its label (written at column 1, blank-filled to labelWidth), where
// its value stands, the placeholder a fresh form shows, and its width in the record.
struct StudentFormField {
  std::string_view label;
  size_t labelWidth;
  Position value;
  std::string_view placeholder;
  size_t width;
};
// Fields 1 to 8, in the order of the roster record (element 0 is field 1).
extern const std::array<StudentFormField, kStudentFormFields> kStudentFormLayout;

// The free row under the form where refusals and failures are told, in
// colour 6 (a MessageLine of the screen's); a message there goes at the next
// key that reaches the form.
constexpr int kFormMessageRow = message::kFormRow;

class StudentForm {
 public:
  // What a key did to the form.
  enum class Effect {
    Changed,  // the form changed (or not): redraw the highlight and wait again
    WaitOn,   // cursor right or left: wait again without redrawing
    Submit    // F1 (unbound): the screen stores the form, or says why not
  };
  // What a key did, and what of the screen it left to be drawn again.
  struct Change {
    Effect effect = Effect::Changed;
    // Backspace emptied the current field: blanks go over what it showed.
    bool fieldEmptied = false;
  };

  // Every field holding its placeholder; field 1 current.
  StudentForm();
  // Every field holding the slot's value with its trailing blanks dropped (a
  // blank field holds a single blank, as a cleared field does); field 1 current.
  static StudentForm filledFrom(const RosterRecord& record);

  const std::string& text(int field) const { return texts_.at(static_cast<size_t>(field - 1)); }
  int current() const { return current_; }
  int previous() const { return previous_; }

  // Colour 6: the eight labels at rows 7 to 14, column 1.
  void drawLabels(Terminal& term) const;
  // Colour 7: every field's text at its position.
  void drawValues(Terminal& term) const;
  // The previous field in colour 7 with one blank behind it, then the current
  // field in 0 on 7.
  void drawHighlight(Terminal& term) const;
  // What a change left stale: an emptied field's 35 blanks in colour 7, then
  // the highlight. A cursor right or left draws nothing.
  void drawChange(Terminal& term, const Change& change) const;

  // One key that is not ESC (the screens take ESC before the form sees it).
  // The current field becomes the previous one; then Backspace, cursor up and
  // down, the characters 32 to 122 except ";" and every printable character
  // past ASCII that takes one cell edit or move; every other key leaves the
  // form as it is. A small first letter of a name or the city is raised. The first character typed into a field
  // after the highlight arrives there replaces what it shows (a placeholder
  // or a stored value); later ones, and any after a Backspace, are appended.
  // A character whose result, after the field's rules, would be longer than
  // the record field's bytes (UTF-8) is not taken, so what the form shows is
  // what is stored.
  Change applyKey(const KeyCode& key);

  // Why the form must not be stored as a student: no name (field 1 blank or
  // still its placeholder), or a name beginning with "Student", which the
  // roster would read back as an empty slot. nullopt when the name will do.
  std::optional<std::string> nameRefusal() const;

  // The record to store: a one-digit month of the date of birth gets its
  // leading "0" (1/15/85 becomes 01/15/85), every field is cut to its width
  // or filled with blanks; a field still showing its placeholder holds
  // nothing and is stored as blanks.
  RosterRecord toRecord() const;

 private:
  void typeCharacter(const KeyCode& character);
  // Gives true when the field was left empty (a single blank).
  bool backspace();
  const StudentFormField& layout(int field) const { return kStudentFormLayout.at(static_cast<size_t>(field - 1)); }
  std::string& textOf(int field) { return texts_.at(static_cast<size_t>(field - 1)); }

  std::array<std::string, kStudentFormFields> texts_;
  int current_ = 1;
  int previous_ = 1;
  // Nothing typed into the current field since the highlight arrived.
  bool replaceOnType_ = true;
};

// The loop of a screen that edits the form, drawn already: each key goes to
// the form (ESC to the screen: it leaves), and the screen then draws what the
// key left stale; a message goes at the next key the form takes. F1 hands the
// form to submit(): an Outcome that stays tells its notice on the message row
// and the editing goes on; any other ends the loop and is given back. The
// wait shows the clock where one is given (Alter Student Information), none
// in the add-student form.
Outcome runStudentForm(Terminal& term, const Clock* clock, StudentForm& form, MessageLine& message,
                       const std::function<Outcome()>& submit);

}  // namespace tw
