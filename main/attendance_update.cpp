#include "main/attendance_update.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/records/roster.h"
#include "common/screens/pages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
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

// The whole-day codes, the same on every date page. F5 delivers "P", so it
// sets the whole day present; X and H both set a holiday.
const std::vector<CodeKey> kWholeDayCodes = {{'C', dayCode::Conference},
                                             {'P', dayCode::Present},
                                             {'N', dayCode::NonScheduled},
                                             {'X', dayCode::Holiday},
                                             {'H', dayCode::Holiday}};

// What differs between the three date pages.
struct DatePageLayout {
  std::string_view help;
  std::string_view instruction;
  std::string_view studentListHelp;
  const GridMoves& moves;
};
const DatePageLayout kDatePageLayouts[3] = {
    {"ESC - return   Cursor keys and F1 to select   F7 - Next Page",
     "Global set codes: 'C' - confer, 'X' - holiday, 'N' - nonsched or 'P' - present",
     "ESC - return             Cursor and F1 to select", gridMoves::kEightAcrossByColumn},
    {"ESC to return         Cursor keys and F1 to select          F8 - Previous page",
     "Highlight a date and press 'C' for conference or 'H' for holiday to set all",
     "ESC to return             Cursor and F1 to select", gridMoves::kEightAcrossToEnds},
    {"ESC to return         Cursor keys and F1 to select          F8 - Previous page",
     "Highlight a date and press 'C' for conference or 'H' for holiday to set all",
     "ESC to return             Cursor and F1 to select", gridMoves::kEightAcrossToEnds},
};
constexpr int kLastPage = 2;  // pages are counted from 0 here

// One student's codes; F2 ("A") records absent and F5 ("P") present.
const std::vector<CodeKey> kStudentCodes = {
    {'P', dayCode::Present}, {'T', dayCode::Tardy},      {'A', dayCode::Absent},
    {'H', dayCode::HalfDay}, {'C', dayCode::Conference}, {'X', dayCode::Holiday},
};

constexpr int kStudentListRow = 5;
std::string notSaved(const IoError& error) { return message::CodeNotSaved.fill({error.message()}); }

// The code entry screen for student k of the table on the date record.
// Gives what to tell on the date page: empty when nothing went wrong.
std::string codeEntry(MainSession& s, AttendanceFile& file, int k, int dateRecord, const std::string& date) {
  Terminal& term = s.term;
  drawFrame(term, s.clock, attendanceFrame("ESC to return"));
  drawLabelled(term, 4, 1, "Student name = ", s.table.displayName(k), role::Heading);
  drawLabelled(term, term.row(), term.column(), "   Date = ", date, role::Heading);
  drawLines(term, {{7, 1, role::Label, "Codes = P - Present, T - Tardy, A - Absent"},
                   {8, 1, role::Label, "        H - Half day, C - Conference day, X - Holiday"},
                   {10, 1, role::Label, "Enter appropriate code: "}});
  // The update screens show no codes otherwise: this says what a key would replace.
  const int slot = s.table.entry(k).slot;
  AttendanceDayRecord day;
  if (!file.read(dateRecord, day)) {
    term.setColour(role::Label, 0);
    term.writeAt(message::CodeNow.row, 1, message::CodeNow.fill({day.code(slot)}));
  }
  for (;;) {
    KeyCode key = clockWait(term, s.clock);
    if (isEsc(key)) return {};
    if (std::optional<std::string_view> code = codeFor(key, kStudentCodes)) {
      // The slot is the student's roster record, not the place in the sorted list.
      if (IoResult failed = file.setStudentCode(dateRecord, slot, *code)) return notSaved(*failed);
      return {};
    }
  }
}

// The student list of the selected date; gives what to tell on the date page.
std::string studentsOfTheDay(MainSession& s, AttendanceFile& file, const DatePageLayout& layout, int dateRecord,
                             const std::string& date) {
  Terminal& term = s.term;
  drawFrame(term, s.clock, attendanceFrame(layout.studentListHelp));
  drawLabelled(term, 4, 1, "Date selected = ", date, role::Heading);
  SelectionList students = studentList(s.table, kStudentListRow);
  students.writeAll(term);
  if (chooseFromList(term, s.clock, students, gridMoves::kTwoColumnList).kind == Selection::Kind::Escape) return {};
  return codeEntry(s, file, students.selected, dateRecord, date);
}

// A whole-day code over a day that already holds codes would wipe them:
// the teacher is asked first on row 24, and only Y writes. A day of "--"
// only (or one that cannot be read, whose write then tells why) needs no question.
bool wholeDayWanted(MainSession& s, const AttendanceFile& file, int record, const std::string& date,
                    std::string_view code) {
  AttendanceDayRecord day;
  if (file.read(record, day)) return true;
  bool anySet = false;
  for (int slot = 1; slot <= s.table.highestSlot && slot <= kAttendanceSlots; ++slot)
    if (day.code(slot) != dayCode::Unset) anySet = true;
  if (!anySet) return true;
  Terminal& term = s.term;
  term.setColour(role::Label, 0);
  term.writeAt(message::WholeDayQuestion.row, 1,
               message::WholeDayQuestion.fill({std::to_string(s.table.count()), code, date}));
  KeyCode answer = clockWait(term, s.clock);
  return isChar(answer, 'Y') || isChar(answer, 'y');
}

// Which page to enter next, what to tell on it, and the date to select there
// (0: today's date when it lies on the page, else the page's first).
struct PageEntry {
  int page;
  std::string notice;
  int selectRecord = 0;
};

// The dates of a page as the file holds them (a record that cannot be read
// shows blanks, and the first such failure is kept in *readFailure), with
// the date asked for selected, else today's when it lies on the page.
SelectionList datesOf(const AttendanceFile& file, const CellPage& cells, const std::string& today, int selectRecord,
                      std::string* readFailure) {
  SelectionList dates = cells.list([&](int record) {
    AttendanceDayRecord day;
    if (IoResult failed = file.read(record, day)) {
      if (readFailure->empty()) *readFailure = message::DatesNotRead.fill({failed->message()});
      return std::string(kAttendanceDateLength, ' ');
    }
    return std::string(day.date());
  });
  dates.blankAfterPrevious = false;
  dates.selected = 1;
  for (int k = 1; k <= dates.count(); ++k)
    if (dates.items[static_cast<size_t>(k - 1)].text == today) dates.selected = k;
  if (cells.holds(selectRecord)) dates.selected = selectRecord - cells.first + 1;
  dates.previous = dates.selected;
  return dates;
}

// One date page, entered afresh as `entry` says: its dates read from the
// file, and the date asked for selected (after a code was set for it), else
// today's date when it lies on the page. On a key that leads to another page
// (or this one drawn anew) `entry` becomes that page's and it gives Redraw;
// on ESC, Leave.
Next datePage(MainSession& s, AttendanceFile& file, PageEntry& entry) {
  Terminal& term = s.term;
  const int page = entry.page;
  const CellPage& cells = pages::kDatePages[static_cast<size_t>(page)];
  const DatePageLayout& layout = kDatePageLayouts[page];
  std::string readFailure;
  SelectionList dates = datesOf(file, cells, dateKey(s.clock.date()), entry.selectRecord, &readFailure);

  drawFrame(term, s.clock, attendanceFrame(layout.help));
  term.setColour(role::Label, 0);
  term.writeAt(4, 1, layout.instruction);
  dates.writeAll(term);
  MessageLine message(kNotSavedRow);
  if (!entry.notice.empty())
    message.show(term, entry.notice);
  else if (!readFailure.empty())
    message.show(term, readFailure);

  for (;;) {
    Selection step = selectionStep(term, s.clock, dates, layout.moves, &message);
    const int record = cells.first + dates.selected - 1;
    const std::string& date = dates.items[static_cast<size_t>(dates.selected - 1)].text;
    auto enter = [&](PageEntry next) {
      entry = std::move(next);
      return Next::Redraw;
    };
    switch (step.kind) {
      case Selection::Kind::Escape: term.setColour(role::Value, 0); return Next::Leave;
      case Selection::Kind::Choose: return enter({page, studentsOfTheDay(s, file, layout, record, date), record});
      case Selection::Kind::Other: break;
    }
    if (isChar(step.key, 'F') && page < kLastPage) return enter({page + 1, {}});
    if (isChar(step.key, 'B') && page > 0) return enter({page - 1, {}});
    if (std::optional<std::string_view> code = codeFor(step.key, kWholeDayCodes)) {
      if (!wholeDayWanted(s, file, record, date, *code)) return enter({page, {}, record});
      // Slots 1 to the highest roster record in use; the slots above keep theirs.
      IoResult failed = file.setWholeDay(record, *code, s.table.highestSlot);
      return enter({page, failed ? notSaved(*failed) : std::string(), record});
    }
  }
}

}  // namespace

void updateAttendance(MainSession& s, AttendanceFile& file) {
  // F1 chooses the highlighted date or student from the first date page
  // until ESC returns to the menu.
  F1Unbound f1(s.term);
  PageEntry entry{0, {}};
  while (datePage(s, file, entry) == Next::Redraw) {
  }
}

}  // namespace tw
