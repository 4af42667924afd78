#include "main/attendance_display.h"

#include <string>

#include "common/records/roster.h"
#include "common/screens/pages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "main/attendance_frame.h"
#include "main/attendance_summary.h"

namespace tw {

namespace {

constexpr int kSelectionRow = 6;

// What differs between the four display pages: the help line, and whether a
// coded day's date stands out in colour 6 (pages 1 and 2 only).
struct DisplayPageLayout {
  std::string_view help;
  bool codedDatesStandOut;
};
const DisplayPageLayout kDisplayPageLayouts[4] = {
    {"ESC to return        F2 - Summary display      F7 - Next page", true},
    {"ESC to return    F2 - Summary display     F7 - Next Page    F8 - Previous page", true},
    {"ESC to return    F2 - Summary display     F7 - Next page    F8 - Previous page", false},
    {"ESC to return    F2 - Summary display                       F8 - Previous page", false},
};
constexpr int kLastPage = 3;  // pages are counted from 0 here

// A page of days from the year in memory: each cell the date and a blank in
// the date colour, then the code in colour 2.
void drawDisplayPage(Terminal& term, const Clock& clock, const StudentYear& year, std::string_view name, int page) {
  const CellPage& cells = pages::kDisplayPages[static_cast<size_t>(page)];
  const DisplayPageLayout& layout = kDisplayPageLayouts[page];
  drawFrame(term, clock, attendanceFrame(layout.help));
  drawLabelled(term, 4, 1, "Student name = ", name, role::Heading);
  const int known = static_cast<int>(year.days.size());
  for (int record = cells.first; record <= cells.last && record <= known; ++record) {
    const StudentYear::Day& day = year.day(record);
    bool standsOut = layout.codedDatesStandOut && day.code != dayCode::Unset;
    Position at = cells.place(record);
    term.setColour(standsOut ? role::Label : role::Value, 0);
    term.writeAt(at.row, at.column, day.date + " ");
    term.setColour(role::Code, 0);
    term.write(day.code);
  }
}

// The four pages over one student's year, from page 1; the file is not read
// again. Returns on ESC.
void showYear(Terminal& term, const Clock& clock, const StudentYear& year, std::string_view name) {
  int page = 0;
  for (;;) {
    drawDisplayPage(term, clock, year, name, page);
    for (;;) {
      KeyCode key = clockWait(term, clock);
      if (isEsc(key)) return;
      if (isChar(key, 'A')) {
        attendanceSummary(term, clock, year, name);
        break;
      }
      if (isChar(key, 'F') && page < kLastPage) {
        ++page;
        break;
      }
      if (isChar(key, 'B') && page > 0) {
        --page;
        break;
      }
    }
  }
}

}  // namespace

void displayAttendance(MainSession& s, const AttendanceFile& file) {
  Terminal& term = s.term;
  // F1 chooses the highlighted student until ESC returns to the menu; on
  // the pages and the summary it does nothing.
  F1Unbound f1(term);
  // A year that cannot be read is told until another student is chosen.
  MessageLine message(kDisplayReadFailureRow);
  ChoiceList students{studentList(s.table, kSelectionRow), gridMoves::kTwoColumnList};
  students.list.withClock = false;
  runList(term, s.clock, students,
          {[&] {
             drawFrame(term, s.clock,
                       attendanceFrame("ESC to return             Cursor keys to select                F1 - Display"));
             students.remembered = 1;
             return true;
           },
           [&](int k) {
             // The codes are the slot of the student's roster record.
             StudentYear year;
             if (IoResult failed = loadStudentYear(file, s.table.entry(k).slot, year)) {
               message.show(term, message::YearNotRead.fill({failed->message()}));
               return Next::Stay;
             }
             showYear(term, s.clock, year, s.table.entry(k).name);
             return Next::Redraw;
           }});
  term.setColour(role::Value, 0);
}

}  // namespace tw
