// The eight-field student form: the add-student program fills a blank one
// for each new student, and kelo's Alter Student Information screen fills one
// from a stored slot. Both draw it at the same places and edit it by the same
// key rules; the screens decide what F1 and ESC do.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/roster.h"
#include "common/screen.h"
#include "common/terminal.h"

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

// The free row under the form where refusals and failures are told.
constexpr int kFormMessageRow = 17;
// Shows a message there in colour 6 (the row blanked first), or blanks the row.
void showFormMessage(Terminal& term, std::string_view message);
void clearFormMessage(Terminal& term);

class StudentForm {
 public:
  // What a key did to the form.
  enum class Outcome {
    Changed,  // the form changed (or not): redraw the highlight and wait again
    WaitOn,   // cursor right or left: wait again without redrawing
    Submit    // F1 (unbound): the screen stores the form, or says why not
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

  // One key that is not ESC (the screens take ESC before the form sees it).
  // The current field becomes the previous one; then Backspace, cursor up and
  // down, and the characters 31 to 122 except ";" edit or move; every other
  // key leaves the form as it is.
  Outcome applyKey(Terminal& term, const KeyCode& key);

  // Why the form must not be stored as a student: no name (field 1 blank or
  // still its placeholder), or a name beginning with "Student", which the
  // roster would read back as an empty slot. nullopt when the name will do.
  std::optional<std::string> nameRefusal() const;

  // The record to store: a one-digit month of the date of birth gets its
  // leading "0" (1/15/85 becomes 01/15/85), every field is cut to its width
  // or filled with blanks; a placeholder is stored as it stands.
  RosterRecord toRecord() const;

 private:
  void typeCharacter(char c);
  void backspace(Terminal& term);
  const StudentFormField& layout(int field) const { return kStudentFormLayout.at(static_cast<size_t>(field - 1)); }
  std::string& textOf(int field) { return texts_.at(static_cast<size_t>(field - 1)); }

  std::array<std::string, kStudentFormFields> texts_;
  int current_ = 1;
  int previous_ = 1;
};

}  // namespace tw
