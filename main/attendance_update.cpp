#include "main/attendance_update.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/pages.h"
#include "common/roster.h"
#include "common/screen.h"
#include "main/attendance_frame.h"

namespace tw {

namespace {

// A key that sets a code, in either letter case.
struct CodeKey {
  char letter;  // the capital
  std::string_view code;
};

std::optional<std::string_view> codeFor(const KeyCode& key, const std::vector<CodeKey>& keys) {
  if (key.size() != 1) return std::nullopt;
  char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  for (const CodeKey& k : keys)
    if (k.letter == capital) return k.code;
  return std::nullopt;
}

// What differs between the three date pages. F5 delivers "P", so on page 1
// it sets the whole day present; F2 is no code there.
struct DatePageLayout {
  std::string_view help;
  std::string_view instruction;
  std::string_view studentListHelp;
  const GridMoves& moves;
  std::vector<CodeKey> wholeDayCodes;
};
const DatePageLayout kDatePageLayouts[3] = {
    {"ESC - return   Cursor keys and F1 to select   F7 - Next Page",
     "Global set codes: 'C' - confer, 'X' - holiday, 'N' - nonsched or 'P' - present",
     "ESC - return             Cursor and F1 to select",
     gridMoves::kEightAcrossByColumn,
     {{'C', dayCode::Conference}, {'X', dayCode::Holiday}, {'N', dayCode::NonScheduled}, {'P', dayCode::Present}}},
    {"ESC to return         Cursor keys and F1 to select          F8 - Previous page",
     "Highlight a date and press 'C' for conference or 'H' for holiday to set all",
     "ESC to return             Cursor and F1 to select",
     gridMoves::kEightAcrossToEnds,
     {{'C', dayCode::Conference}, {'H', dayCode::Holiday}}},
    {"ESC to return         Cursor keys and F1 to select          F8 - Previous page",
     "Highlight a date and press 'C' for conference or 'H' for holiday to set all",
     "ESC to return             Cursor and F1 to select",
     gridMoves::kEightAcrossToEnds,
     {{'C', dayCode::Conference}, {'H', dayCode::Holiday}}},
};
constexpr int kLastPage = 2;  // pages are counted from 0 here

// One student's codes; F2 ("A") records absent and F5 ("P") present.
const std::vector<CodeKey> kStudentCodes = {
    {'P', dayCode::Present}, {'T', dayCode::Tardy},      {'A', dayCode::Absent},
    {'H', dayCode::HalfDay}, {'C', dayCode::Conference}, {'X', dayCode::Holiday},
};

constexpr int kStudentListRow = 5;

std::string notSaved(const IoError& error) { return "Not saved. " + error.message(); }

// The code entry screen for student k of the table on the date record.
// Gives what to tell on the date page: empty when nothing went wrong.
std::string codeEntry(MainSession& s, AttendanceFile& file, int k, int dateRecord, const std::string& date) {
  Terminal& term = s.p.term;
  drawFrame(term, s.p.clock, attendanceFrame("ESC to return"));
  drawLabelled(term, 4, 1, "Student name = ", s.table.displayName(k), colour::Cyan);
  drawLabelled(term, term.row(), term.column(), "   Date = ", date, colour::Cyan);
  drawLines(term, {{7, 1, colour::Brown, "Codes = P - Present, T - Tardy, A - Absent"},
                   {8, 1, colour::Brown, "        H - Half day, C - Conference day, X - Holiday"},
                   {10, 1, colour::Brown, "Enter appropriate code: "}});
  for (;;) {
    KeyCode key = clockWait(term, s.p.clock);
    if (isEsc(key)) return {};
    if (std::optional<std::string_view> code = codeFor(key, kStudentCodes)) {
      // The slot is the student's roster record, not the place in the sorted list.
      if (IoResult failed = file.setStudentCode(dateRecord, s.table.entry(k).slot, *code)) return notSaved(*failed);
      return {};
    }
  }
}

// The student list of the selected date; gives what to tell on the date page.
std::string studentsOfTheDay(MainSession& s, AttendanceFile& file, const DatePageLayout& layout, int dateRecord,
                             const std::string& date) {
  Terminal& term = s.p.term;
  drawFrame(term, s.p.clock, attendanceFrame(layout.studentListHelp));
  drawLabelled(term, 4, 1, "Date selected = ", date, colour::Cyan);
  SelectionList students = studentList(s.table, kStudentListRow);
  students.writeAll(term);
  if (chooseFromList(term, s.p.clock, students, gridMoves::kTwoColumnList).kind == Selection::Kind::Escape) return {};
  return codeEntry(s, file, students.selected, dateRecord, date);
}

// Which page to enter next, and what to tell on it.
struct PageEntry {
  int page;
  std::string notice;
};

// One date page, entered afresh: its dates read from the file, today's date
// selected when it lies on the page. Gives the next page to enter, or
// nullopt on ESC.
std::optional<PageEntry> datePage(MainSession& s, AttendanceFile& file, int page, const std::string& notice) {
  Terminal& term = s.p.term;
  const CellPage& cells = pages::kDatePages[static_cast<size_t>(page)];
  const DatePageLayout& layout = kDatePageLayouts[page];
  const std::string today = todaysDateKey(s.p.clock);

  std::string readFailure;
  SelectionList dates = cells.list([&](int record) {
    AttendanceDayRecord day;
    if (IoResult failed = file.read(record, day)) {
      if (readFailure.empty()) readFailure = failed->message();
      return std::string(kAttendanceDateLength, ' ');
    }
    return std::string(day.date());
  });
  dates.blankAfterPrevious = false;
  dates.selected = 1;
  for (int k = 1; k <= dates.count(); ++k)
    if (dates.items[static_cast<size_t>(k - 1)].text == today) dates.selected = k;
  dates.previous = dates.selected;

  drawFrame(term, s.p.clock, attendanceFrame(layout.help));
  term.setColour(colour::Brown, 0);
  term.writeAt(4, 1, layout.instruction);
  dates.writeAll(term);
  MessageLine message(kNotSavedRow);
  if (!notice.empty())
    message.show(term, notice);
  else if (!readFailure.empty())
    message.show(term, readFailure);

  for (;;) {
    Selection step = selectionStep(term, s.p.clock, dates, layout.moves, &message);
    const int record = cells.first + dates.selected - 1;
    const std::string& date = dates.items[static_cast<size_t>(dates.selected - 1)].text;
    switch (step.kind) {
      case Selection::Kind::Escape: term.setColour(colour::White, 0); return std::nullopt;
      case Selection::Kind::Choose: return PageEntry{page, studentsOfTheDay(s, file, layout, record, date)};
      case Selection::Kind::Other: break;
    }
    if (isChar(step.key, 'F') && page < kLastPage) return PageEntry{page + 1, {}};
    if (isChar(step.key, 'B') && page > 0) return PageEntry{page - 1, {}};
    if (std::optional<std::string_view> code = codeFor(step.key, layout.wholeDayCodes)) {
      // Slots 1 to the highest roster record in use; the slots above keep theirs.
      IoResult failed = file.setWholeDay(record, *code, s.table.highestSlot);
      return PageEntry{page, failed ? notSaved(*failed) : std::string()};
    }
  }
}

}  // namespace

void updateAttendance(MainSession& s, AttendanceFile& file) {
  // F1 chooses the highlighted date or student from the first date page
  // until ESC returns to the menu.
  F1Unbound f1(s.p.term);
  PageEntry entry{0, {}};
  for (;;) {
    std::optional<PageEntry> next = datePage(s, file, entry.page, entry.notice);
    if (!next) return;
    entry = std::move(*next);
  }
}

}  // namespace tw
