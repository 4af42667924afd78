// Every message the screens tell on a row of their own, from column 1, with
// its row: the refusals, the failures and the notices that go at the next key.
// A text may hold up to three "{}" places, filled when it is told (a failure's
// reason, a name, a count); each place says the longest value it is worded
// for, so that the whole message stands within the row's 80 columns.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The longest reason a message is worded for: what IoError::message() says
// about a data file with the system's usual texts, as long as
// "Cannot write grades.dat: No space left on device".
constexpr size_t kLongestReason = 48;
// The longest reason a failed read of records is worded for, as long as
// "Cannot read grades.dat: records 5990-6133 are outside the file".
constexpr size_t kLongestReadFailure = 62;
// The longest student name the roster holds.
constexpr size_t kLongestName = 40;

struct Message {
  int row;
  std::string_view text;
  std::array<size_t, 3> longest{};  // the longest value of each "{}", in order

  // The text with its places filled. A value longer than its place was worded
  // for is cut (ending in "...") where the whole would run past column 80, so
  // that the message's own words, and what key to press, always show.
  std::string fill(std::initializer_list<std::string_view> values = {}) const;
  int places() const;
};

// The messages, by screen. Rows are the screens' own message rows.
namespace message {

// kelo's main menu: under the menu, in red.
constexpr int kMainMenuRow = 16;
constexpr Message ReadOnlyFolder{kMainMenuRow, "Changes cannot be saved in this folder: it is read-only."};
constexpr Message AttendanceDamaged{kMainMenuRow, "The attendance database (attend.dat) is missing or damaged."};
constexpr Message MainMenuFailure{kMainMenuRow, "{}", {kLongestReason}};
constexpr Message RosterNotReopened{kMainMenuRow + 1, "{}", {kLongestReason}};

// Start-up, the password screens and the end of a program after a failure.
constexpr int kPasswordRow = 12;
constexpr Message PasswordIncorrect{kPasswordRow, "Password incorrect. Access denied."};
constexpr Message PasswordLength{kPasswordRow, "The password must be 4 to 10 printable characters long."};
constexpr Message PasswordsDiffer{kPasswordRow, "The two passwords differ. Please choose again."};
constexpr Message PasswordNotProtected{kPasswordRow, "The password could not be protected in setup.kel."};
constexpr Message PasswordNotProtectedNothingSaved{kPasswordRow,
                                                   "The password could not be protected; nothing was saved."};
constexpr Message PasswordMayNotBeSaved{kPasswordRow, "Password may not be saved: {}.", {kLongestReason}};
constexpr Message StartFailure{kPasswordRow, "{}", {kLongestReason}};
constexpr Message PressAnyKeyToGoOn{24, "Press any key to go on."};
constexpr Message HitAnyKeyToExit{24, "Hit any key to exit."};
constexpr Message RunStateNotWritten{15, "{}", {kLongestReason}};

// Change Password/Printer.
constexpr Message PasswordNotChanged{kPasswordRow, "Password incorrect. Nothing was changed."};
constexpr Message NewPasswordsDiffer{kPasswordRow, "The two new passwords differ. Nothing was changed."};
constexpr Message NewPasswordNotProtected{kPasswordRow, "The password could not be protected. Nothing was changed."};
constexpr Message NewPasswordMayNotBeSaved{kPasswordRow, "Password may not be saved: {}.", {kLongestReason}};
constexpr Message PasswordChanged{kPasswordRow, "The access password has been changed."};

// Roster maintenance, the roster list, Alter Student Information and the
// add-student form (its message row lies under the eight fields).
constexpr int kRosterMenuRow = 20;
constexpr int kFormRow = 17;
constexpr Message StudentSaved{kRosterMenuRow, "The information of {} was saved.", {kLongestName}};
constexpr Message AddStudentNotStarted{kRosterMenuRow, "Add a Student not started. {}.", {kLongestReason}};
constexpr Message RosterNotReopenedForMenu{kRosterMenuRow, "{}", {kLongestReason}};
constexpr Message StudentNotRead{16, "{}", {kLongestReason}};
constexpr Message NoStudentsToAlter{5, "There are no students on the roster to alter.  Press any key to return."};
constexpr Message FormStudentNotRead{kFormRow, "{}. Press any key.", {kLongestReason}};
constexpr Message StudentNotSaved{kFormRow, "Not saved. {}.", {kLongestReason}};
constexpr Message StudentNotAdded{kFormRow, "Not added. {}.", {kLongestReason}};
constexpr Message RosterFull{kFormRow, "The roster is full: 36 students are listed and no more can be added."};
constexpr Message NameMissing{kFormRow, "Type the student's name first: a student needs a name."};
constexpr Message NameReadsAsEmptySlot{
    kFormRow, "A name may not begin with \"Student\": the roster reads that as an empty slot."};
constexpr Message RosterUnreadable{kFormRow, "{}. Press any key.", {kLongestReason}};
constexpr Message GradeRosterUnreadable{12, "{}. Press any key.", {kLongestReason}};

// The attendance screens.
constexpr int kDateCodesRow = 5;
constexpr int kAttendanceQuestionRow = 24;
constexpr Message CodeNotSaved{kDateCodesRow, "Not saved. {}", {kLongestReason}};
constexpr Message DatesNotRead{kDateCodesRow, "{}", {kLongestReason}};
constexpr Message WholeDayQuestion{
    kAttendanceQuestionRow, "Set all {} students to {} on {}? Codes set will be replaced. (Y/N)", {2, 2, 8}};
constexpr Message CodeNow{kAttendanceQuestionRow, "Now: {}", {2}};
constexpr Message YearNotRead{24, "{}", {kLongestReason}};

// The grade menu and the reports menu, under their entries.
constexpr int kGradeMenuRow = 9;
constexpr int kReportsMenuRow = 11;
constexpr Message GradeBookDamaged{kGradeMenuRow, "The grade database is missing or damaged."};
constexpr Message GradeBookUnread{kGradeMenuRow, "{}", {kLongestReason}};
constexpr Message ReportNotShown{kReportsMenuRow, "Not shown. {}.", {kLongestReadFailure}};
// Under a report whose figures are marked as unread.
constexpr Message FiguresNotRead{24, "???: {}.", {kLongestReadFailure}};
constexpr Message SubcategoryNotRead{24, "{}.", {kLongestReadFailure}};

// Data entry and the grade grid.
constexpr Message CategoryNameRefused{10, "The name cannot be blank or begin with \"Cat\": type another."};
constexpr Message SubcategoryNameRefused{10, "The name cannot be blank: type another."};
constexpr Message NameNotSaved{15, "Not saved. {}. Press any key.", {kLongestReason}};
constexpr Message DateRefused{17, "Type a real date as MM/DD/YY, or just Enter for today."};
constexpr Message WeightRefused{17, "The weight is one digit from 1 to 9."};
constexpr Message ItemNotSaved{17, "Not saved. {}. Press any key.", {kLongestReason}};
constexpr Message ItemsNotRead{24, "{}. Press any key.", {kLongestReadFailure}};
constexpr Message GridItemNotRead{24, "{}. Press any key.", {kLongestReadFailure}};
constexpr Message GradesNotSaved{24, "The grades were not saved. {}.", {kLongestReason}};
constexpr Message WeightNotSaved{24, "The weight was not saved. {}.", {kLongestReason}};

// kelodb: the hint under the year prompt, and how the reset went, one line a
// row from row 15 (the backup folder's line stands first when all went well).
constexpr Message YearHint{14, "Type a year from 1901 to 2099, or press Enter for {}.", {4}};
constexpr int kResetRow = 15;
constexpr Message ResetFailure{kResetRow, "{}", {kLongestReason}};
constexpr Message ResetNotDone{kResetRow + 1, "The databases were not reset: every data file is as it was."};
constexpr Message ResetUnfinished{kResetRow + 1, "The new data files are ready but not all in place yet."};
constexpr Message ResetLater{kResetRow + 2, "The reset will be completed when Tallywick next starts."};
constexpr Message ResetSecondAttempt{kResetRow + 1, "The reset was completed on a second attempt."};
// The folder's name: "backup-" and the date and time, perhaps with a number.
constexpr Message BackupKept{kResetRow, "The old data files were kept in the folder {}.", {26}};

}  // namespace message

// Every message above, for the test that tells each at its row.
const std::vector<const Message*>& messageTable();

}  // namespace tw
