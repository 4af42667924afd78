/*
 * Fills the places of a screen message so that it fits its row, and lists the messages for a
 * caller that goes through them all. Message::fill first settles the length of every value, then
 * joins them with the message's own words, which are never cut.
 */
#include "common/screens/messages.h"

#include <algorithm>
#include <vector>

#include "common/terminal/terminal.h"

namespace tw {

namespace {

constexpr std::string_view kPlace = "{}";
constexpr std::string_view kCut = "...";

}  // namespace

int Message::places() const {
  int n = 0;
  for (size_t at = text.find(kPlace); at != std::string_view::npos; at = text.find(kPlace, at + kPlace.size())) ++n;
  return n;
}

std::string Message::fill(std::initializer_list<std::string_view> values) const {
  std::vector<std::string> filled(values.begin(), values.end());
  // One value for each place: missing ones become empty, surplus ones are dropped.
  filled.resize(static_cast<size_t>(places()));
  const size_t room = static_cast<size_t>(kScreenColumns);
  size_t total = text.size() - kPlace.size() * filled.size();
  for (const std::string& value : filled) total += value.size();
  // Too long: the longest value gives up its end first.
  while (total > room) {
    auto longest = std::max_element(filled.begin(), filled.end(),
                                    [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    // A value no longer than "..." cannot be shortened by a cut; without this stop the loop might
    // never end.
    if (longest == filled.end() || longest->size() <= kCut.size()) break;
    const size_t excess = total - room;
    // With 80 columns, "Not saved. {}." and a value of 100 make 112: the excess is 32, keep is 65,
    // and with "..." the value takes 68, which fills the row exactly. When keep is 0 the next pass
    // may cut another value.
    const size_t keep = longest->size() > excess + kCut.size() ? longest->size() - excess - kCut.size() : 0;
    total = total - longest->size() + keep + kCut.size();
    *longest = longest->substr(0, keep) + std::string(kCut);
  }
  std::string out;
  size_t from = 0;
  for (const std::string& value : filled) {
    // The search runs over the message's text, not the output, so a "{}" inside a value stays as
    // it is.
    size_t at = text.find(kPlace, from);
    out.append(text.substr(from, at - from)).append(value);
    from = at + kPlace.size();
  }
  out.append(text.substr(from));
  return out;
}

// A message added to the header must be added here by hand. The constants have internal linkage,
// so these addresses differ from those another source file takes; compare row and text instead.
const std::vector<const Message*>& messageTable() {
  using namespace message;
  static const std::vector<const Message*> table = {
      &ReadOnlyFolder,
      &AttendanceDamaged,
      &MainMenuFailure,
      &RosterNotReopened,
      &PasswordIncorrect,
      &PasswordLength,
      &PasswordsDiffer,
      &PasswordNotProtected,
      &PasswordNotProtectedNothingSaved,
      &PasswordMayNotBeSaved,
      &StartFailure,
      &PressAnyKeyToGoOn,
      &HitAnyKeyToExit,
      &RunStateNotWritten,
      &PasswordNotChanged,
      &NewPasswordsDiffer,
      &NewPasswordNotProtected,
      &NewPasswordMayNotBeSaved,
      &PasswordChanged,
      &StudentSaved,
      &AddStudentNotStarted,
      &RosterNotReopenedForMenu,
      &StudentNotRead,
      &NoStudentsToAlter,
      &FormStudentNotRead,
      &StudentNotSaved,
      &StudentNotAdded,
      &RosterFull,
      &NameMissing,
      &NameReadsAsEmptySlot,
      &RosterUnreadable,
      &GradeRosterUnreadable,
      &CodeNotSaved,
      &DatesNotRead,
      &WholeDayQuestion,
      &CodeNow,
      &YearNotRead,
      &GradeBookDamaged,
      &GradeBookUnread,
      &ReportNotShown,
      &FiguresNotRead,
      &SubcategoryNotRead,
      &CategoryNameRefused,
      &SubcategoryNameRefused,
      &NameNotSaved,
      &DateRefused,
      &WeightRefused,
      &ItemNotSaved,
      &ItemsNotRead,
      &GridItemNotRead,
      &GradesNotSaved,
      &WeightNotSaved,
      &YearHint,
      &ResetFailure,
      &ResetNotDone,
      &ResetUnfinished,
      &ResetLater,
      &ResetSecondAttempt,
      &BackupKept,
  };
  return table;
}

}  // namespace tw
