// The student form's key rules and field limits, what it stores, the names it
// refuses, and what a key leaves for the screen to draw.
#include "common/screens/student_form.h"

#include <gtest/gtest.h>

#include "tests/support/memory_terminal.h"

namespace tw {
namespace {

using test::MemoryTerminal;
using Effect = StudentForm::Effect;

// Types the text into the form, one character key after another ("\b" is
// Backspace); a character past ASCII is one key of its UTF-8 bytes.
void typeInto(StudentForm& form, std::string_view keys) {
  // characterLength fills this in as well as returning the length; the typing needs the length
  // alone.
  char32_t code;
  for (size_t at = 0; at < keys.size();) {
    const size_t length = characterLength(keys, at, code);
    form.applyKey(KeyCode(keys.substr(at, length)));
    at += length;
  }
}

// Down wraps from field 8 to field 1, so any field from 1 to 8 is reached from anywhere; another
// number would loop for ever. The highlight arrives afresh on the field, so the next character
// typed replaces its text. If the form is already there, no key is sent.
void moveToField(StudentForm& form, int field) {
  while (form.current() != field) form.applyKey(extendedKey(scan::Down));
}

// One row of the three tables below: the field's number from 1 to 8, the keys in typeInto's
// notation, and the text the form must hold after the last key.
struct KeyRuleCase {
  const char* what;
  int field;
  std::string keys;
  std::string expected;
};

// Has nothing of its own; it gives the three tables one test body, so a new rule needs a new row
// and no new code.
class StudentFormKeyRules : public ::testing::TestWithParam<KeyRuleCase> {};

TEST_P(StudentFormKeyRules, GiveTheFieldText) {
  const KeyRuleCase& c = GetParam();
  StudentForm form;
  // For field 1 this does nothing, since a new form starts there with its placeholder still
  // waiting to be replaced.
  moveToField(form, c.field);
  typeInto(form, c.keys);
  EXPECT_EQ(form.text(c.field), c.expected) << c.what;
}

// Most rows open with "\b", which turns the placeholder into a single blank; a cleared field is
// never an empty string. That blank gives way to the next character. For the sex, "\bfm" goes from
// blank to "F", and the second letter turns it back into a blank, while "f" typed straight onto
// "MF" replaces it and stays "F". The tests are named by index because a test name may not hold
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudentFormKeyRules,
    ::testing::Values(KeyRuleCase{"only the first letter of a name is raised", 1, "\bsmith, john", "Smith, john"},
                      KeyRuleCase{"a capital inside a name stays", 1, "\bmcDonald, ann", "McDonald, ann"},
                      KeyRuleCase{"the first character typed replaces the placeholder", 7, "555", "555"},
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
                      KeyRuleCase{"a letter typed onto MF is the sex", 3, "f", "F"},
                      KeyRuleCase{"MF typed after clearing ends as a blank", 3, "\bMF", " "},
                      KeyRuleCase{"any other letter is no sex", 3, "\bx", " "},
                      KeyRuleCase{"the semicolon is never taken", 1, "\bA;b;", "Ab"},
                      KeyRuleCase{"z is the last character taken", 4, "\bz{|}~", "z"},
                      KeyRuleCase{"Enter, Tab and other controls are not taken", 1, "\bA\r\t\x01\x1f", "A"},
                      KeyRuleCase{"the blank is the first character taken", 4, "\bA B", "A B"}),
    [](const ::testing::TestParamInfo<KeyRuleCase>& info) { return "Case" + std::to_string(info.index); });

// Each field takes no more characters than its record field holds; a key
// whose result would be longer is not taken, judged after the field's rules.
const std::string k40 = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
// Built from k40, which has to stay defined above it: constants at this level are set up in the
// order they are written.
const std::string k40Raised = "A" + k40.substr(1);
// Judging the length after the rules matters for the sex, which holds one character. In "\bFmf"
// the m would make two letters, but the rule has already made them a blank, which fits, and the f
// then gives "F". A refused key leaves the text as it was: of "11/15/1985" the last two digits are
// dropped, and in "\b1234567890x\by" the Backspace removes the 0, not the x that was never taken.
INSTANTIATE_TEST_SUITE_P(
    Limits, StudentFormKeyRules,
    ::testing::Values(KeyRuleCase{"a name stops at 40", 1, "\b" + k40 + "xyz", k40Raised},
                      KeyRuleCase{"typing onto the name's placeholder stops at 40", 1, k40 + "x", k40Raised},
                      KeyRuleCase{"a date of birth stops at 8", 2, "\b11/15/1985", "11/15/19"},
                      KeyRuleCase{"typing onto DOB stops at 8", 2, "11/15/1985", "11/15/19"},
                      KeyRuleCase{"two letters typed onto MF still become a blank", 3, "fm", " "},
                      KeyRuleCase{"F and a second letter still become a blank", 3, "\bFm", " "},
                      KeyRuleCase{"the sex takes its one letter again after the blank", 3, "\bFmf", "F"},
                      KeyRuleCase{"a street stops at 40", 4, "\b" + k40 + "x", k40},
                      KeyRuleCase{"a city stops at 40", 5, "\b" + k40 + "x", k40Raised},
                      KeyRuleCase{"a zip code stops at 10", 6, "\b12345-67890", "12345-6789"},
                      KeyRuleCase{"a telephone number stops at 14", 7, "\b(937) 555-01009", "(937) 555-0100"},
                      KeyRuleCase{"a contact name stops at 40", 8, "\b" + k40 + "x", k40Raised},
                      KeyRuleCase{"a full field takes Backspace and then one character", 6, "\b1234567890x\by",
                                  "123456789y"},
                      KeyRuleCase{"a blank typed onto a cleared field keeps it one blank", 6, "\b ", " "}),
    [](const ::testing::TestParamInfo<KeyRuleCase>& info) { return "Limit" + std::to_string(info.index); });

// Letters past ASCII: every printable character of one cell is taken, in the
// record's bytes; one of two cells or none is not.
const std::string k40Accented = "\u00e9" + std::string(36, 'x') + "\u00e8";  // 40 bytes, 38 characters
// Widths are counted in bytes, so a letter of two bytes needs room for both and is refused whole,
// never cut in half. After 39 letters it would end at byte 41 and is dropped, while the "b" behind
// it fills byte 40. Raising the first letter of k40Accented leaves its length at two bytes, so the
// expected text skips two bytes of the original and is still 40 long.
INSTANTIATE_TEST_SUITE_P(
    Accents, StudentFormKeyRules,
    ::testing::Values(
        KeyRuleCase{"letters with accents are taken", 1, "\bM\u00fcller, J\u00fcrgen", "M\u00fcller, J\u00fcrgen"},
        KeyRuleCase{"an accented first letter is raised", 1, "\b\u00e9mile", "\u00c9mile"},
        KeyRuleCase{"a first letter of another script is raised", 5, "\b\u043c\u043e\u0441\u043a\u0432\u0430",
                    "\u041c\u043e\u0441\u043a\u0432\u0430"},
        KeyRuleCase{"a letter of three bytes", 1, "\bnguy\u1ec5n th\u1ecb", "Nguy\u1ec5n th\u1ecb"},
        KeyRuleCase{"Backspace takes the whole accented letter", 1, "\bJos\u00e9\b", "Jos"},
        KeyRuleCase{"a letter with no capital stays", 1, "\b\u00dfa", "\u00dfa"},
        KeyRuleCase{"a character of two cells is refused", 1, "\bLi\u4e2d\U0001f600u", "Liu"},
        KeyRuleCase{"a mark drawn on the letter before is refused", 1, "\bZoe\u0308", "Zoe"},
        KeyRuleCase{"zero-width and direction characters are refused", 4, "\ba\u200b\u202eb", "ab"},
        KeyRuleCase{"a sex with an accent is no sex", 3, "\b\u00e9", " "},
        KeyRuleCase{"forty bytes with accents fill the name", 1, "\b" + k40Accented + "z",
                    "\u00c9" + k40Accented.substr(2)},
        KeyRuleCase{"a letter that would straddle byte 40 is refused, a letter of one byte still fits", 1,
                    "\b" + std::string(39, 'a') + "\u00e9b", "A" + std::string(38, 'a') + "b"},
        KeyRuleCase{"a zip code of 10 bytes takes no letter of two past byte 9", 6, "\b123456789\u00e9", "123456789"}),
    [](const ::testing::TestParamInfo<KeyRuleCase>& info) { return "Accent" + std::to_string(info.index); });

TEST(StudentForm, CursorKeysMoveBetweenFieldsWithWrapAndRightLeftWaitOn) {
  StudentForm form;
  // A new form stands on field 1, so Up wraps to 8 at once. The field just left is kept as
  // previous(), because drawing a move has to take the highlight off it.
  EXPECT_EQ(form.applyKey(extendedKey(scan::Up)).effect, Effect::Changed);
  EXPECT_EQ(form.current(), 8);
  EXPECT_EQ(form.previous(), 1);
  form.applyKey(extendedKey(scan::Down));
  EXPECT_EQ(form.current(), 1);
  EXPECT_EQ(form.previous(), 8);
  form.applyKey(extendedKey(scan::Down));
  EXPECT_EQ(form.applyKey(extendedKey(scan::Right)).effect, Effect::WaitOn);
  EXPECT_EQ(form.applyKey(extendedKey(scan::Left)).effect, Effect::WaitOn);
  // Home answers Changed although the highlight stays on field 2 and the text is still the
  // placeholder; Right and Left answer WaitOn.
  EXPECT_EQ(form.applyKey(extendedKey(scan::Home)).effect, Effect::Changed);
  EXPECT_EQ(form.current(), 2);
  EXPECT_EQ(form.text(2), "DOB");
  EXPECT_EQ(form.applyKey(extendedKey(scan::F1)).effect, Effect::Submit);
  // After the submit, previous() names the field the highlight is on, no longer the one it came
  // from.
  EXPECT_EQ(form.previous(), 2);
}

struct StoredCase {
  const char* birthDateKeys;
  const char* storedBirthDate;
};

TEST(StudentForm, StoresTheDateOfBirthWithAOneDigitMonthMended) {
  // A zero goes in front when the month has one digit and the result fills the eight places:
  // "1/15/85" becomes "01/15/85". "12/5/85" is just as long but has its two-digit month, and
  // "1/5/85" would still be a character short with the zero, so both are padded with blanks at the
  // end. The last row is already cut by the typing limit.
  for (const StoredCase& c : {StoredCase{"\b1/15/85", "01/15/85"}, StoredCase{"\b12/5/85", "12/5/85 "},
                              StoredCase{"\b1/5/85", "1/5/85  "}, StoredCase{"\b11/15/1985", "11/15/19"}}) {
    StudentForm form;
    moveToField(form, 2);
    typeInto(form, c.birthDateKeys);
    EXPECT_EQ(form.toRecord().birthDate, c.storedBirthDate) << c.birthDateKeys;
  }
}

TEST(StudentForm, StoresFieldsAtTheirWidthsAndUntouchedOnesAsBlanks) {
  StudentForm form;
  typeInto(form, "\bAbcdefghij, Klmnopqrstuvwxyzabcdefghijkl");  // 40 characters, the whole field
  moveToField(form, 6);
  typeInto(form, "\b");  // a cleared field is stored as blanks
  // Field 4 still shows its placeholder and field 6 holds one blank, yet both are stored as blanks
  // over their full width. Placeholder words must not get into the record.
  RosterRecord record = form.toRecord();
  EXPECT_EQ(record.studentName, "Abcdefghij, Klmnopqrstuvwxyzabcdefghijkl");
  EXPECT_EQ(record.streetAddress, std::string(40, ' '));
  EXPECT_EQ(record.cityState, std::string(40, ' '));
  EXPECT_EQ(record.zipCode, std::string(10, ' '));
  EXPECT_EQ(record.contactName, std::string(40, ' '));
  EXPECT_EQ(record.toBytes().size(), kRosterRecordLength);
}

TEST(StudentForm, RefusesNoNameAndNamesThatReadAsAnEmptySlot) {
  struct Case {
    const char* keys;
    bool refused;
  };
  // With no keys the field still holds its placeholder "Student", and "\bstudentson, Al" is
  // refused for starting with the same word once its first letter is raised. "Studebaker" and
  // "Stu" share just a part of it and pass. In "\b Smith" the typed blank gives way to the S, so a
  // proper name is left.
  for (const Case& c :
       {Case{"", true}, Case{"\b", true}, Case{"\b \b", true}, Case{"\bstudentson, Al", true}, Case{"s", false},
        Case{"\bStudebaker, Al", false}, Case{"\bStu", false}, Case{"\b Smith", false}}) {
    StudentForm form;
    typeInto(form, c.keys);
    EXPECT_EQ(form.nameRefusal().has_value(), c.refused) << '"' << c.keys << "\" gives " << form.text(1);
  }
}

// Filling a form and storing it again must give the same bytes, or opening a student and
// submitting without an edit would alter the roster. The fields not set here have to come back as
// blanks too.
TEST(StudentForm, FilledFromASlotDropsTrailingBlanksAndKeepsBlankFieldsAsOneBlank) {
  RosterRecord stored;
  stored.studentName = fitToWidth("Lee, Ann", 40);
  stored.birthDate = "01/15/85";
  stored.sex = "F";
  StudentForm form = StudentForm::filledFrom(stored);
  EXPECT_EQ(form.text(1), "Lee, Ann");
  EXPECT_EQ(form.text(2), "01/15/85");
  EXPECT_EQ(form.text(3), "F");
  EXPECT_EQ(form.text(4), " ");
  EXPECT_EQ(form.toRecord().toBytes(), stored.toBytes());  // stored back unchanged
}

TEST(StudentForm, TheFirstCharacterAfterTheHighlightArrivesReplacesTheFieldAndBackspaceEditsIt) {
  RosterRecord stored;
  stored.studentName = fitToWidth("Lee, Ann", 40);
  stored.birthDate = "7/4/85  ";
  stored.telephone = fitToWidth("Phone", 14);  // a placeholder stored as text before
  StudentForm form = StudentForm::filledFrom(stored);
  // A Backspace as the first key keeps the old text and ends the waiting for a replacement: "Lee,
  // Ann" becomes "Lee, An", and "ne" is added to it.
  typeInto(form, "\bne");
  EXPECT_EQ(form.text(1), "Lee, Anne") << "Backspace then typing edits from the end";
  form.applyKey(extendedKey(scan::Down));
  typeInto(form, "07/04/85");
  EXPECT_EQ(form.text(2), "07/04/85");
  form.applyKey(extendedKey(scan::Up));
  // Field 1 was edited before, but moving away and back makes it wait for a replacement again, so
  // the first "l" drops "Lee, Anne" and is raised.
  typeInto(form, "lee, Al");
  EXPECT_EQ(form.text(1), "Lee, Al") << "come back to, the field is replaced again";
  // Right does not renew that waiting, so the x is added at the end and does not replace the name.
  form.applyKey(extendedKey(scan::Right));
  typeInto(form, "x");
  EXPECT_EQ(form.text(1), "Lee, Alx") << "cursor right and left do not move the highlight";
  // A stored placeholder still goes in one Backspace, and is stored as blanks.
  EXPECT_EQ(form.toRecord().telephone, std::string(14, ' '));
  moveToField(form, 7);
  // One press has to clear all five letters of "Phone": a placeholder read back from a record is
  // treated like that of a new form, not as typed text.
  typeInto(form, "\b");
  EXPECT_EQ(form.text(7), " ");
}

TEST(StudentForm, DrawsPaddedLabelsValuesAndTheHighlight) {
  MemoryTerminal term;
  StudentForm form;
  term.setColour(colour::Red, 0);
  term.writeAt(7, 1, std::string(79, 'x'));  // left over from before
  // The order counts. A label is padded with blanks as far as column 56, over the place of its
  // value, so the values come after the labels; the highlight then goes over the current field's
  // value.
  form.drawLabels(term);
  form.drawValues(term);
  form.drawHighlight(term);
  EXPECT_TRUE(term.shows(7, 1, fitToWidth("Student name (Last, First I):", 30), 6)) << term.dump();
  // The label takes 30 columns, so the value starts at 31 and "Student" ends at 37. It is black on
  // 7, the reverse of the other values.
  EXPECT_TRUE(term.shows(7, 31, "Student", 0, 7));
  EXPECT_TRUE(term.shows(7, 38, " ", 7));                   // the blank behind the previous field
  EXPECT_TRUE(term.shows(7, 39, std::string(18, ' '), 6));  // the label's padding to 56
  // The padding stops at column 56, so the old red x in column 57 must still be there.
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
}

TEST(StudentForm, AKeyChangesOnlyTheFormAndTheChangeSaysWhatToDraw) {
  MemoryTerminal term;
  StudentForm form;
  form.drawValues(term);
  form.drawHighlight(term);
  // Kept to show that applyKey leaves the terminal alone; the returned Change carries what
  // drawChange needs.
  const std::string before = term.dump();

  // Backspace empties "Student": nothing is drawn until the screen draws the change.
  StudentForm::Change emptied = form.applyKey(KeyCode(1, kBackspace));
  EXPECT_TRUE(emptied.fieldEmptied);
  EXPECT_EQ(term.dump(), before);
  form.drawChange(term, emptied);
  EXPECT_TRUE(term.shows(7, 31, " ", 0, 7)) << term.dump();
  // Emptying takes several letters away at once, so one blank behind the field would leave the
  // rest of "Student" standing. The blanks run from column 32 to 65 and are not highlighted.
  EXPECT_TRUE(term.shows(7, 32, std::string(34, ' '), 7));

  // A character, then a Backspace that leaves one: the blank behind the field
  // takes the removed character away.
  for (char c : {'A', 'b'}) form.drawChange(term, form.applyKey(KeyCode(1, c)));
  EXPECT_TRUE(term.shows(7, 31, "Ab", 0, 7));
  StudentForm::Change shortened = form.applyKey(KeyCode(1, kBackspace));
  // Going from "Ab" to "A" is not an emptying, so drawChange covers a single cell behind the text.
  EXPECT_FALSE(shortened.fieldEmptied);
  form.drawChange(term, shortened);
  EXPECT_TRUE(term.shows(7, 31, "A", 0, 7)) << term.dump();
  EXPECT_TRUE(term.shows(7, 32, " ", 7));

  // A move draws the highlight on the new field; cursor right draws nothing.
  form.drawChange(term, form.applyKey(extendedKey(scan::Down)));
  // A move draws two fields: the one left goes back to plain colours with a blank behind it, and
  // the new one is highlighted.
  EXPECT_TRUE(term.shows(7, 31, "A ", 7));
  EXPECT_TRUE(term.shows(8, 27, "DOB", 0, 7));
  term.setColour(colour::Red, 0);
  // The mark covers the value of field 1, which the last move left. If cursor right redrew that
  // field, the "A" would come back over it.
  term.writeAt(7, 31, "x");
  form.drawChange(term, form.applyKey(extendedKey(scan::Right)));
  EXPECT_TRUE(term.shows(7, 31, "x", colour::Red));
}

}  // namespace
}  // namespace tw
