// The student form's key rules, what it stores, and the names it refuses.
#include "common/student_form.h"

#include <gtest/gtest.h>

#include "tests/support/memory_terminal.h"

namespace tw {
namespace {

using test::MemoryTerminal;
using Outcome = StudentForm::Outcome;

// Types the text into the form, one character key after another ("\b" is Backspace).
void typeInto(StudentForm& form, Terminal& term, std::string_view keys) {
  for (char c : keys) form.applyKey(term, KeyCode(1, c));
}

void moveToField(StudentForm& form, Terminal& term, int field) {
  while (form.current() != field) form.applyKey(term, extendedKey(scan::Down));
}

struct KeyRuleCase {
  const char* what;
  int field;
  const char* keys;
  const char* expected;
};

class StudentFormKeyRules : public ::testing::TestWithParam<KeyRuleCase> {};

TEST_P(StudentFormKeyRules, GiveTheFieldText) {
  const KeyRuleCase& c = GetParam();
  MemoryTerminal term;
  StudentForm form;
  moveToField(form, term, c.field);
  typeInto(form, term, c.keys);
  EXPECT_EQ(form.text(c.field), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudentFormKeyRules,
    ::testing::Values(KeyRuleCase{"only the first letter of a name is raised", 1, "\bsmith, john", "Smith, john"},
                      KeyRuleCase{"a capital inside a name stays", 1, "\bmcDonald, ann", "McDonald, ann"},
                      KeyRuleCase{"typing onto a placeholder appends to it", 2, "1", "DOB1"},
                      KeyRuleCase{"Backspace clears a placeholder in one press", 7, "\b", " "},
                      KeyRuleCase{"Backspace removes the last character", 1, "\bAbc\b", "Ab"},
                      KeyRuleCase{"Backspace on the last character leaves a blank", 1, "\bA\b", " "},
                      KeyRuleCase{"a cleared field's blank goes with the next character", 4, "\b 12 elm st",
                                  "12 elm st"},
                      KeyRuleCase{"the street is not capitalised", 4, "\bmain st", "main st"},
                      KeyRuleCase{"the city is capitalised", 5, "\bnew york, ny", "New york, ny"},
                      KeyRuleCase{"the contact name is capitalised", 8, "\bmom", "Mom"},
                      KeyRuleCase{"the zip is not capitalised", 6, "\babc", "abc"},
                      KeyRuleCase{"f after clearing gives F", 3, "\bf", "F"},
                      KeyRuleCase{"m after clearing gives M", 3, "\bm", "M"},
                      KeyRuleCase{"a second letter resets the sex to a blank", 3, "\bfm", " "},
                      KeyRuleCase{"typing onto MF resets it to a blank", 3, "f", " "},
                      KeyRuleCase{"MF typed after clearing ends as a blank", 3, "\bMF", " "},
                      KeyRuleCase{"any other letter is no sex", 3, "\bx", " "},
                      KeyRuleCase{"the semicolon is never taken", 1, "\bA;b;", "Ab"},
                      KeyRuleCase{"z is the last character taken", 4, "\bz{|}~", "z"},
                      KeyRuleCase{"Enter, Tab and other controls are not taken", 1, "\bA\r\t\x01", "A"},
                      KeyRuleCase{"a name longer than the record is kept while editing", 1,
                                  "\bAbcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs",
                                  "Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs"}),
    [](const ::testing::TestParamInfo<KeyRuleCase>& info) { return "Case" + std::to_string(info.index); });

TEST(StudentForm, CursorKeysMoveBetweenFieldsWithWrapAndRightLeftWaitOn) {
  MemoryTerminal term;
  StudentForm form;
  EXPECT_EQ(form.applyKey(term, extendedKey(scan::Up)), Outcome::Changed);
  EXPECT_EQ(form.current(), 8);
  EXPECT_EQ(form.previous(), 1);
  form.applyKey(term, extendedKey(scan::Down));
  EXPECT_EQ(form.current(), 1);
  EXPECT_EQ(form.previous(), 8);
  form.applyKey(term, extendedKey(scan::Down));
  EXPECT_EQ(form.applyKey(term, extendedKey(scan::Right)), Outcome::WaitOn);
  EXPECT_EQ(form.applyKey(term, extendedKey(scan::Left)), Outcome::WaitOn);
  EXPECT_EQ(form.applyKey(term, extendedKey(scan::Home)), Outcome::Changed);
  EXPECT_EQ(form.current(), 2);
  EXPECT_EQ(form.text(2), "DOB");
  EXPECT_EQ(form.applyKey(term, extendedKey(scan::F1)), Outcome::Submit);
  EXPECT_EQ(form.previous(), 2);
}

struct StoredCase {
  const char* birthDateKeys;
  const char* storedBirthDate;
};

TEST(StudentForm, StoresTheDateOfBirthWithAOneDigitMonthMended) {
  for (const StoredCase& c :
       {StoredCase{"\b1/15/85", "01/15/85"}, StoredCase{"\b12/5/85", "12/5/85 "}, StoredCase{"\b1/5/85", "1/5/85  "},
        StoredCase{"\b11/15/1985", "11/15/19"}, StoredCase{"", "DOB     "}}) {
    MemoryTerminal term;
    StudentForm form;
    moveToField(form, term, 2);
    typeInto(form, term, c.birthDateKeys);
    EXPECT_EQ(form.toRecord().birthDate, c.storedBirthDate) << c.birthDateKeys;
  }
}

TEST(StudentForm, StoresFieldsAtTheirWidthsAndUntouchedOnesAsPlaceholders) {
  MemoryTerminal term;
  StudentForm form;
  typeInto(form, term, "\bAbcdefghij, Klmnopqrstuvwxyzabcdefghijklmnopq");  // 45 characters
  moveToField(form, term, 6);
  typeInto(form, term, "\b");  // a cleared field is stored as blanks
  RosterRecord record = form.toRecord();
  EXPECT_EQ(record.studentName, "Abcdefghij, Klmnopqrstuvwxyzabcdefghijkl");
  EXPECT_EQ(record.sex, "M");  // "MF" cut to its one character
  EXPECT_EQ(record.streetAddress, fitToWidth("Street", 40));
  EXPECT_EQ(record.cityState, fitToWidth("City", 40));
  EXPECT_EQ(record.zipCode, std::string(10, ' '));
  EXPECT_EQ(record.telephone, fitToWidth("Phone", 14));
  EXPECT_EQ(record.contactName, fitToWidth("Name", 40));
  EXPECT_EQ(record.toBytes().size(), kRosterRecordLength);
}

TEST(StudentForm, RefusesNoNameAndNamesThatReadAsAnEmptySlot) {
  struct Case {
    const char* keys;
    bool refused;
  };
  for (const Case& c :
       {Case{"", true}, Case{"\b", true}, Case{"\b \b", true}, Case{"s", true}, Case{"\bstudentson, Al", true},
        Case{"\bStudebaker, Al", false}, Case{"\bStu", false}, Case{"\b Smith", false}}) {
    MemoryTerminal term;
    StudentForm form;
    typeInto(form, term, c.keys);
    EXPECT_EQ(form.nameRefusal().has_value(), c.refused) << '"' << c.keys << "\" gives " << form.text(1);
  }
}

TEST(StudentForm, FilledFromASlotDropsTrailingBlanksAndKeepsBlankFieldsAsOneBlank) {
  RosterRecord stored;
  stored.studentName = fitToWidth("Lee, Ann", 40);
  stored.birthDate = "01/15/85";
  stored.sex = "F";
  stored.telephone = fitToWidth("Phone", 14);
  StudentForm form = StudentForm::filledFrom(stored);
  EXPECT_EQ(form.text(1), "Lee, Ann");
  EXPECT_EQ(form.text(2), "01/15/85");
  EXPECT_EQ(form.text(3), "F");
  EXPECT_EQ(form.text(4), " ");
  EXPECT_EQ(form.text(7), "Phone");
  EXPECT_EQ(form.toRecord().toBytes(), stored.toBytes());  // stored back unchanged
  // A stored placeholder still goes in one Backspace, as on a fresh form.
  MemoryTerminal term;
  moveToField(form, term, 7);
  typeInto(form, term, "\b");
  EXPECT_EQ(form.text(7), " ");
}

TEST(StudentForm, DrawsPaddedLabelsValuesAndTheHighlight) {
  MemoryTerminal term;
  StudentForm form;
  term.setColour(colour::Red, 0);
  term.writeAt(7, 1, std::string(79, 'x'));  // left over from before
  form.drawLabels(term);
  form.drawValues(term);
  form.drawHighlight(term);
  EXPECT_TRUE(term.shows(7, 1, fitToWidth("Student name (Last, First I):", 30), 6)) << term.dump();
  EXPECT_TRUE(term.shows(7, 31, "Student", 0, 7));
  EXPECT_TRUE(term.shows(7, 38, " ", 7));                   // the blank behind the previous field
  EXPECT_TRUE(term.shows(7, 39, std::string(18, ' '), 6));  // the label's padding to 56
  EXPECT_TRUE(term.shows(7, 57, "x", 4));
  EXPECT_TRUE(term.shows(8, 1, "Date of birth (MM/DD/YY):", 6));
  EXPECT_TRUE(term.shows(8, 27, "DOB", 7));
  EXPECT_TRUE(term.shows(9, 23, "MF", 7));
  EXPECT_TRUE(term.shows(10, 17, "Street", 7));
  EXPECT_TRUE(term.shows(11, 14, "City", 7));
  EXPECT_TRUE(term.shows(12, 11, "Zip", 7));
  EXPECT_TRUE(term.shows(13, 19, "Phone", 7));
  EXPECT_TRUE(term.shows(14, 1, "Contact name:", 6));
  EXPECT_TRUE(term.shows(14, 14, "Name", 7));

  // Backspace empties the field on screen too; the next draw moves the highlight.
  form.applyKey(term, KeyCode(1, kBackspace));
  EXPECT_TRUE(term.shows(7, 31, std::string(35, ' '), 7));
  form.applyKey(term, extendedKey(scan::Down));
  form.drawHighlight(term);
  EXPECT_TRUE(term.shows(7, 31, "  ", 7));
  EXPECT_TRUE(term.shows(8, 27, "DOB", 0, 7));
}

}  // namespace
}  // namespace tw
