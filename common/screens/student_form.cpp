#include "common/screens/student_form.h"

namespace tw {

const std::array<StudentFormField, kStudentFormFields> kStudentFormLayout{{
    {"Student name (Last, First I):", 56, {7, 31}, "Student", rosterField::StudentName},
    {"Date of birth (MM/DD/YY):", 47, {8, 27}, "DOB", rosterField::BirthDate},
    {"Male or Female (M/F):", 29, {9, 23}, "MF", rosterField::Sex},
    {"Street address:", 56, {10, 17}, "Street", rosterField::StreetAddress},
    {"City, State:", 56, {11, 14}, "City", rosterField::CityState},
    {"Zip code:", 30, {12, 11}, "Zip", rosterField::ZipCode},
    {"Telephone number:", 48, {13, 19}, "Phone", rosterField::Telephone},
    {"Contact name:", 56, {14, 14}, "Name", rosterField::ContactName},
}};

namespace {

constexpr int kNameField = 1;
constexpr int kBirthDateField = 2;
constexpr int kSexField = 3;
// Blanks written over a field that Backspace has emptied.
constexpr size_t kClearedFieldBlanks = 35;

// Fields whose first letter is raised to a capital: the names and the city.
bool capitalisesFirstLetter(int field) { return field == 1 || field == 3 || field == 5 || field == 8; }

// What the form takes: the ASCII characters from the blank to "z" but the
// semicolon, and every other printable character that takes one cell (a
// letter with an accent, a letter of another script); not a character that
// takes two cells or none.
bool isTypeable(const KeyCode& key) {
  // A key without a character (a cursor key, an unbound F1) is none.
  const std::optional<char32_t> c = onlyCharacter(key);
  if (!c) return false;
  if (*c < 0x80) return *c >= 32 && *c <= 122 && *c != ';';
  return isOneCellCharacter(*c);
}

}  // namespace

StudentForm::StudentForm() {
  for (int field = 1; field <= kStudentFormFields; ++field) textOf(field) = std::string(layout(field).placeholder);
}

StudentForm StudentForm::filledFrom(const RosterRecord& record) {
  StudentForm form;
  const std::array<const std::string*, kStudentFormFields> stored{
      &record.studentName, &record.birthDate, &record.sex,       &record.streetAddress,
      &record.cityState,   &record.zipCode,   &record.telephone, &record.contactName};
  for (int field = 1; field <= kStudentFormFields; ++field) {
    std::string value = withoutTrailingBlanks(*stored[static_cast<size_t>(field - 1)]);
    form.textOf(field) = value.empty() ? " " : value;
  }
  return form;
}

void StudentForm::drawLabels(Terminal& term) const {
  term.setColour(role::Label, 0);
  for (int field = 1; field <= kStudentFormFields; ++field) {
    const StudentFormField& f = layout(field);
    term.writeAt(f.value.row, 1, fitToWidth(f.label, f.labelWidth));
  }
}

void StudentForm::drawValues(Terminal& term) const {
  term.setColour(role::Value, 0);
  for (int field = 1; field <= kStudentFormFields; ++field) {
    const StudentFormField& f = layout(field);
    term.writeAt(f.value.row, f.value.column, text(field));
  }
}

void StudentForm::drawHighlight(Terminal& term) const {
  const StudentFormField& before = layout(previous_);
  term.setColour(role::Value, 0);
  term.writeAt(before.value.row, before.value.column, text(previous_) + " ");
  const StudentFormField& now = layout(current_);
  term.setColour(role::Selected, role::SelectedBackground);
  term.writeAt(now.value.row, now.value.column, text(current_));
}

void StudentForm::drawChange(Terminal& term, const Change& change) const {
  if (change.effect == Effect::WaitOn) return;
  if (change.fieldEmptied) {
    const Position at = layout(current_).value;
    term.setColour(role::Value, 0);
    term.writeAt(at.row, at.column, std::string(kClearedFieldBlanks, ' '));
  }
  drawHighlight(term);
}

StudentForm::Change StudentForm::applyKey(const KeyCode& key) {
  previous_ = current_;
  if (isExtended(key, scan::F1)) return {Effect::Submit};
  if (isChar(key, kBackspace)) return {Effect::Changed, backspace()};
  if (isExtended(key, scan::Down)) {
    current_ = current_ == kStudentFormFields ? 1 : current_ + 1;
    replaceOnType_ = true;
    return {};
  }
  if (isExtended(key, scan::Up)) {
    current_ = current_ == 1 ? kStudentFormFields : current_ - 1;
    replaceOnType_ = true;
    return {};
  }
  if (isExtended(key, scan::Right) || isExtended(key, scan::Left)) return {Effect::WaitOn};
  if (isTypeable(key)) typeCharacter(key);
  return {};
}

void StudentForm::typeCharacter(const KeyCode& character) {
  // Typing onto what the field showed when the highlight came replaces it, so
  // a placeholder or an old value never ends up in front of the new text.
  std::string value = (replaceOnType_ ? std::string() : textOf(current_)) + character;
  replaceOnType_ = false;
  // A cleared field's blank goes as soon as something is typed behind it.
  if (value.size() > 1 && value[0] == ' ') value.erase(0, 1);
  if (capitalisesFirstLetter(current_)) value = withCapitalFirstLetter(value);
  if (current_ == kSexField && value != "M" && value != "F") value = " ";
  // Judged on the result, in the record's bytes: "F" and a second letter
  // still become a blank, and a letter of two bytes does not go into the
  // last byte of a field.
  if (value.size() > layout(current_).width) return;
  textOf(current_) = value;
}

bool StudentForm::backspace() {
  // Backspace edits what is there: the characters typed after it are appended.
  replaceOnType_ = false;
  std::string& value = textOf(current_);
  // A placeholder goes in one press.
  if (value == layout(current_).placeholder) value = " ";
  value.resize(value.size() - lastCharacterLength(value));
  if (!value.empty()) return false;
  value = " ";
  return true;
}

std::optional<std::string> StudentForm::nameRefusal() const {
  const std::string& name = text(kNameField);
  if (name == " " || name == layout(kNameField).placeholder) return message::NameMissing.fill();
  if (isEmptySlotName(name)) return message::NameReadsAsEmptySlot.fill();
  return std::nullopt;
}

RosterRecord StudentForm::toRecord() const {
  std::string birthDate = text(kBirthDateField);
  if (birthDate.size() == 7 && birthDate[1] == '/') birthDate.insert(0, "0");
  // A placeholder only says what belongs in the field; the field is empty.
  auto stored = [&](int field, const std::string& value) {
    const StudentFormField& f = layout(field);
    return fitToWidth(value == f.placeholder ? std::string() : value, f.width);
  };
  RosterRecord record;
  record.studentName = stored(1, text(1));
  record.birthDate = stored(kBirthDateField, birthDate);
  record.sex = stored(kSexField, text(3));
  record.streetAddress = stored(4, text(4));
  record.cityState = stored(5, text(5));
  record.zipCode = stored(6, text(6));
  record.telephone = stored(7, text(7));
  record.contactName = stored(8, text(8));
  return record;
}

Outcome runStudentForm(Terminal& term, const Clock* clock, StudentForm& form, MessageLine& message,
                       const std::function<Outcome()>& submit) {
  for (;;) {
    KeyCode key = clock ? clockWait(term, *clock) : plainWait(term);
    if (isEsc(key)) return {Next::Leave};
    StudentForm::Change change = form.applyKey(key);
    if (change.effect == StudentForm::Effect::WaitOn) continue;
    message.keyPressed(term);
    if (change.effect == StudentForm::Effect::Submit) {
      Outcome submitted = submit();
      if (submitted.next != Next::Stay) return submitted;
      message.show(term, submitted.notice);
    }
    form.drawChange(term, change);
  }
}

}  // namespace tw
