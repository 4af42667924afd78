// The attendance menu and the update as the teacher meets them: the menu,
// the three date pages with today's date and their wraps, whole-day codes,
// the day's student list and one student's code, and writes that fail.
#include "main/attendance_update.h"

#include <gtest/gtest.h>

#include "tests/attendance_screen_fixture.h"

namespace tw {
namespace {

using namespace test;

// Seven students; the one listed first (Adams) is in roster slot 7. Sorted:
// 1 Adams (7), 2 Baker (2), 3 Cole (5), 4 Diaz (4), 5 Evans (3), 6 Fox (6), 7 Gray (1).
const std::vector<std::string> kSeven{"Gray, Gil", "Baker, Bea", "Evans, Eve", "Diaz, Dan",
                                      "Cole, Cy",  "Fox, Fay",   "Adams, Al"};

// Today on the bench's clock, 12-23-2026, is record 114, on date page 1.
constexpr int kToday = 114;

// Pages count from 1 as in the test names, the array from 0. There is no range check, so n must be
// 1 to 3.
const CellPage& datePage(int n) { return pages::kDatePages[static_cast<size_t>(n - 1)]; }

// Each test begins with the seven students and an unset year. Roster order and name order differ
// on purpose for the tests: a code written by list position instead of roster slot would land in
// the wrong two bytes.
class AttendanceUpdate : public AttendanceScreens {
 protected:
  void SetUp() override {
    useStudents(kSeven);
    writeYear();
  }
  // The clock's date set to the day of a record of the 2026-27 file.
  void todayIs(int recordNumber) {
    // The record must be 1 to 366, as the result is used without a test. September to December
    // fall in 2026 and the other months in 2027: record 290 becomes June 16, 2027.
    std::optional<CalendarDay> day = calendarDay(recordNumber);
    clock.set(day->month >= 9 ? 2026 : 2027, day->month, day->day);
  }
  std::string screen() const { return term.dump(); }
};

// With no keys queued the run stops at the menu's first wait, so the menu has not returned.
TEST_F(AttendanceUpdate, TheMenuShowsTheCountAndItsTwoEntries) {
  run();
  EXPECT_FALSE(returned);
  EXPECT_TRUE(term.shows(3, 31, "Attendance Records", colour::Cyan));
  EXPECT_TRUE(term.shows(5, 1, "There are currently  7 students listed on this class roster.", colour::Brown));
  EXPECT_TRUE(term.shows(7, 25, "F1 - Display Attendance Records", colour::Cyan));
  EXPECT_TRUE(term.shows(8, 25, "F2 - Update Attendance Records", colour::Cyan));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", colour::Red));
  EXPECT_TRUE(term.shows(1, 71, "10:30:00", colour::White)) << "waits with the clock";
}

// Row 25 tells which screen a key led to. F1 acts as 'R' and F2 as 'A', in capitals only; the
// small letters leave the menu's own "ESC to return" in place.
TEST_F(AttendanceUpdate, TheMenuKeysAndTheirLetters) {
  struct Case {
    RawKey key;
    const char* expected;  // on row 25
  } cases[] = {
      {RawKey::function(1), "ESC to return             Cursor keys to select                F1 - Display"},
      {RawKey::character('R'), "ESC to return             Cursor keys to select                F1 - Display"},
      {RawKey::function(2), "ESC - return   Cursor keys and F1 to select   F7 - Next Page"},
      {RawKey::character('A'), "ESC - return   Cursor keys and F1 to select   F7 - Next Page"},
      {RawKey::character('r'), "ESC to return"},
      {RawKey::character('a'), "ESC to return"},
  };
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.press(c.key);
    run(fresh.p);
    EXPECT_EQ(fresh.term.line(25), c.expected) << fresh.term.dump();
  }
  // Esc is the one key here that makes attendanceMenu itself return.
  auto fresh = freshScreen();
  fresh.term.esc();
  run(fresh.p);
  EXPECT_TRUE(returned);
}

TEST_F(AttendanceUpdate, WithNoStudentsBothEntriesAreIgnored) {
  // This replaces the roster and table from SetUp, and must come before the run, which takes both
  // into its session.
  useStudents({});
  term.function(1).function(2).type("RA");
  run();
  EXPECT_FALSE(returned);
  EXPECT_EQ(term.line(25), "ESC to return");
  EXPECT_TRUE(term.shows(5, 1, "There are currently  0 students listed on this class roster.", colour::Brown));
}

// Eight dates to a row, ten columns apart, from row 6. Record 114 has 113 dates before it, which
// is 14 full rows and 1 more: row 20, column 11. The 144 dates of the page end on row 23, so rows
// 5 and 24 stay blank.
TEST_F(AttendanceUpdate, DatePageOneShowsItsDatesAndSelectsToday) {
  term.function(2);
  run();
  EXPECT_TRUE(term.shows(3, 31, "Attendance Records", colour::Cyan));
  EXPECT_TRUE(term.shows(4, 1, "Global set codes: 'C' - confer, 'X' - holiday, 'N' - nonsched or 'P' - present",
                         colour::Brown));
  EXPECT_TRUE(term.shows(25, 1, "ESC - return   Cursor keys and F1 to select   F7 - Next Page", colour::Red));
  EXPECT_TRUE(term.shows(6, 1, "09/01/26", colour::White));
  EXPECT_TRUE(term.shows(6, 71, "09/08/26", colour::White));
  EXPECT_TRUE(term.shows(7, 1, "09/09/26", colour::White));
  EXPECT_TRUE(term.shows(23, 71, "01/22/27", colour::White));
  EXPECT_TRUE(term.shows(20, 11, "12/23/26", colour::Black, colour::White)) << screen();
  EXPECT_EQ(highlightedRecord(term, datePage(1)), kToday);
  EXPECT_EQ(term.line(5), "");
  EXPECT_EQ(term.line(24), "");
  // On the menu F1 is bound to "R"; here that binding must be gone while the page waits for F1 as
  // its select key.
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1]) << "F1 unbound on the date page";
}

// March 10 is record 183 + 9 = 192. Page 1 ends at 144 and cannot select it, so it falls back on
// its first date. Page 2 covers 145 to 288, 01/23/27 to 06/14/27, and starts on 192.
TEST_F(AttendanceUpdate, TodayOnPageTwoIsSelectedThereAndPageOneStartsOnItsFirstDate) {
  clock.set(2027, 3, 10);  // record 192
  term.function(2);
  run();
  EXPECT_EQ(highlightedRecord(term, datePage(1)), 1) << screen();

  auto fresh = freshScreen();
  fresh.term.function(2).function(7);
  run(fresh.p);
  EXPECT_TRUE(fresh.term.shows(4, 1, "Highlight a date and press 'C' for conference or 'H' for holiday to set all",
                               colour::Brown));
  EXPECT_TRUE(fresh.term.shows(25, 1, "ESC to return         Cursor keys and F1 to select          F8 - Previous page",
                               colour::Red));
  EXPECT_TRUE(fresh.term.shows(6, 1, "01/23/27", colour::White));
  EXPECT_TRUE(fresh.term.shows(23, 71, "06/14/27", colour::White));
  EXPECT_EQ(highlightedRecord(fresh.term, datePage(2)), 192) << fresh.term.dump();
}

// F7 and F8 have 'F' and 'B' as their letters, in capitals only. F8 on page 1 and F7 on page 3 do
// nothing, and there is no wrap from the last page to the first.
TEST_F(AttendanceUpdate, PageKeysGoBetweenThePagesAndNoFurther) {
  clock.set(2030, 1, 1);  // on no page: each page starts on its first date
  struct Case {
    std::vector<RawKey> keys;  // after F2 on the menu
    int page;
  } cases[] = {
      {{RawKey::function(7)}, 2},
      {{RawKey::character('F')}, 2},
      {{RawKey::function(7), RawKey::function(7)}, 3},
      {{RawKey::function(7), RawKey::function(7), RawKey::function(7)}, 3},
      {{RawKey::function(7), RawKey::function(8)}, 1},
      {{RawKey::function(7), RawKey::function(7), RawKey::character('B')}, 2},
      {{RawKey::function(8)}, 1},
      {{RawKey::character('f')}, 1},
  };
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.function(2);
    for (const RawKey& key : c.keys) fresh.term.press(key);
    run(fresh.p);
    // A page is known by its first date, which is also the selected one here because today is on
    // none of the pages.
    const CellPage& page = datePage(c.page);
    EXPECT_TRUE(
        fresh.term.shows(page.place(page.first).row, 1, calendarDate(2026, page.first), colour::Black, colour::White))
        << c.page << "\n"
        << fresh.term.dump();
    // The row below the last date must be blank. That matters most on page 3, which is shorter
    // than the page it replaces and could leave old dates standing.
    EXPECT_EQ(fresh.term.line(page.place(page.last).row + 1), "") << c.page;
  }
  auto fresh = freshScreen();
  fresh.term.function(2).function(7).function(7);
  run(fresh.p);
  // Page 3 has 78 dates, 289 to 366: nine full rows, then six on row 15. The sixth is in column 51
  // and ends in column 58, the length checked next.
  EXPECT_TRUE(fresh.term.shows(15, 51, "08/31/27", colour::White)) << "page 3 ends with six dates on row 15";
  EXPECT_EQ(fresh.term.line(15).size(), 58u);
}

// Page 1 wraps up and down within the column: 140 + 8 = 148 goes on to 148 - 144 = 4, and 3 - 8 =
// -5 to 139. Pages 2 and 3 do not keep the column: a move past the end goes to the first date (284
// down gives 145, not 148) and one before the start to the last (150 up gives 288). Left and right
// wrap between first and last on all three pages.
TEST_F(AttendanceUpdate, CursorKeysWrapAsEachPageSays) {
  const RawKey up = RawKey::of(RawKey::Kind::Up), down = RawKey::of(RawKey::Kind::Down);
  const RawKey left = RawKey::of(RawKey::Kind::Left), right = RawKey::of(RawKey::Kind::Right);
  struct Case {
    int page, from;  // from is today, so the page starts there
    RawKey key;
    int to;
  } cases[] = {
      {1, 140, down, 4},    {1, 3, up, 139},      {1, 144, right, 1},  {1, 1, left, 144},
      {1, 5, down, 13},     {1, 20, up, 12},      {2, 284, down, 145}, {2, 150, up, 288},
      {2, 288, right, 145}, {2, 145, left, 288},  {2, 200, down, 208}, {3, 290, up, 366},
      {3, 360, down, 289},  {3, 366, right, 289}, {3, 289, left, 366}, {3, 300, up, 292},
  };
  for (const Case& c : cases) {
    todayIs(c.from);
    auto fresh = freshScreen();
    fresh.term.function(2);
    // The menu opens page 1, so page n takes n - 1 presses of F7.
    for (int page = 1; page < c.page; ++page) fresh.term.function(7);
    fresh.term.press(c.key);
    run(fresh.p);
    EXPECT_EQ(highlightedRecord(fresh.term, datePage(c.page)), c.to) << "page " << c.page << " from " << c.from;
  }
}

TEST_F(AttendanceUpdate, WholeDayCodesCoverSlotsOneToTheHighestStudentSlot) {
  std::vector<std::string> twenty;
  for (char c = 'A'; c < 'A' + 20; ++c) twenty.push_back(std::string(1, c) + "-student");
  useStudents(twenty);
  clock.set(2030, 1, 1);  // each page starts on its first date
  struct Case {
    int page;
    RawKey key;
    const char* code;
  } cases[] = {
      {1, RawKey::character('X'), "Ho"}, {1, RawKey::character('x'), "Ho"}, {1, RawKey::character('C'), "Cf"},
      {1, RawKey::character('c'), "Cf"}, {1, RawKey::character('N'), "Ns"}, {1, RawKey::character('n'), "Ns"},
      {1, RawKey::character('P'), "Pr"}, {1, RawKey::character('p'), "Pr"}, {1, RawKey::function(5), "Pr"},
      {1, RawKey::character('H'), "Ho"}, {2, RawKey::character('H'), "Ho"}, {2, RawKey::character('h'), "Ho"},
      {2, RawKey::character('C'), "Cf"}, {2, RawKey::character('P'), "Pr"}, {2, RawKey::character('x'), "Ho"},
      {2, RawKey::character('N'), "Ns"}, {3, RawKey::character('h'), "Ho"}, {3, RawKey::character('c'), "Cf"},
      {3, RawKey::character('P'), "Pr"}, {3, RawKey::function(5), "Pr"},
  };
  for (const Case& c : cases) {
    writeYear({{datePage(c.page).first + 1, 21, "Ab"}});
    const std::string before = folder.read(kAttendanceFile);
    auto fresh = freshScreen();
    fresh.term.function(2);
    for (int page = 1; page < c.page; ++page) fresh.term.function(7);
    // The selection moves on one date; the write goes there at once (slots 1 to 20 hold
    // no code yet), and the page comes back with that date still selected.
    fresh.term.right().press(c.key);
    run(fresh.p);
    const int day = datePage(c.page).first + 1;
    std::string expected = before;
    for (int slot = 1; slot <= 20; ++slot) expected.replace(offset(day, slot), 2, c.code);
    EXPECT_EQ(folder.read(kAttendanceFile), expected) << "page " << c.page << " key " << c.code;
    EXPECT_EQ(record(day).substr(48), std::string("Ab") + std::string(30, '-')) << "slots 21 to 36 keep theirs";
    EXPECT_EQ(highlightedRecord(fresh.term, datePage(c.page)), day) << fresh.term.dump();
  }
}

TEST_F(AttendanceUpdate, KeysThatAreNoCodeOnThePageWriteNothing) {
  struct Case {
    int page;
    RawKey key;
  } cases[] = {
      {1, RawKey::function(8)}, {1, RawKey::character('T')}, {2, RawKey::character('y')},
      {3, RawKey::function(7)}, {3, RawKey::character('R')}, {1, RawKey::function(2)},
  };
  const std::string before = folder.read(kAttendanceFile);
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.function(2);
    for (int page = 1; page < c.page; ++page) fresh.term.function(7);
    fresh.term.right().press(c.key);
    run(fresh.p);
    EXPECT_EQ(folder.read(kAttendanceFile), before) << "page " << c.page;
    EXPECT_TRUE(fresh.term.shows(4, 1, c.page == 1 ? "Global set codes" : "Highlight a date", colour::Brown));
    EXPECT_NE(highlightedRecord(fresh.term, datePage(c.page)), 0) << "still on the page";
  }
}

// The list fills rows from left to right in columns 1 and 40, starting on row 5. Student 3 is
// therefore on row 6 at the left and student 7 alone on row 8. The cursor moved right from record
// 114, so the date is that of record 115.
TEST_F(AttendanceUpdate, TheDaysStudentListIsInNameOrder) {
  term.function(2).right().function(1);
  run();
  EXPECT_TRUE(term.shows(4, 1, "Date selected = ", colour::Brown));
  EXPECT_TRUE(term.shows(4, 17, "12/24/26", colour::Cyan)) << screen();
  EXPECT_TRUE(term.shows(25, 1, "ESC - return             Cursor and F1 to select", colour::Red));
  EXPECT_TRUE(term.shows(5, 1, "Adams, Al ", colour::Black, colour::White));
  EXPECT_TRUE(term.shows(5, 40, "Baker, Bea ", colour::White));
  EXPECT_TRUE(term.shows(6, 1, "Cole, Cy ", colour::White));
  EXPECT_TRUE(term.shows(8, 1, "Gray, Gil ", colour::White));
  EXPECT_EQ(term.line(9), "");
  EXPECT_FALSE(term.bindingsWhenIdle().byKey[1]);

  // Today is not on page 2, so F1 takes its first date, 01/23/27. The wording of row 25 also
  // depends on the page the list was opened from: "ESC to return" here, "ESC - return" from page
  // 1.
  auto fresh = freshScreen();
  fresh.term.function(2).function(7).function(1);
  run(fresh.p);
  EXPECT_TRUE(fresh.term.shows(25, 1, "ESC to return             Cursor and F1 to select", colour::Red));
  EXPECT_TRUE(fresh.term.shows(4, 17, "01/23/27", colour::Cyan));
}

TEST_F(AttendanceUpdate, TheCodeEntryScreen) {
  writeYear({{kToday, 2, "Ab"}});
  term.function(2).function(1).right().function(1);
  run();
  EXPECT_EQ(term.line(4), "Student name = Baker, Bea    Date = 12/23/26");
  EXPECT_TRUE(term.shows(4, 1, "Student name = ", colour::Brown));
  EXPECT_TRUE(term.shows(4, 16, "Baker, Bea ", colour::Cyan));
  EXPECT_TRUE(term.shows(4, 27, "   Date = ", colour::Brown));
  EXPECT_TRUE(term.shows(4, 37, "12/23/26", colour::Cyan));
  EXPECT_TRUE(term.shows(7, 1, "Codes = P - Present, T - Tardy, A - Absent", colour::Brown));
  EXPECT_TRUE(term.shows(8, 1, "        H - Half day, C - Conference day, X - Holiday", colour::Brown));
  EXPECT_TRUE(term.shows(10, 1, "Enter appropriate code: ", colour::Brown));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", colour::Red));
  EXPECT_EQ(term.line(25), "ESC to return");
  EXPECT_TRUE(term.shows(24, 1, "Now: Ab", colour::Brown)) << "the code stored for Baker (slot 2) today";
}

TEST_F(AttendanceUpdate, AWholeDayCodeOverCodesAlreadySetAsksFirstAndOnlyYWrites) {
  // 09/01/26: Baker tardy, Gray absent.
  writeYear({{1, 2, "Ta"}, {1, 1, "Ab"}});
  const std::string before = folder.read(kAttendanceFile);
  clock.set(2026, 9, 1);
  term.function(2).type("c");
  run();
  EXPECT_TRUE(term.shows(24, 1, "Set all 7 students to Cf on 09/01/26? Codes already set will be replaced. (Y/N)",
                         colour::Brown))
      << screen();
  EXPECT_EQ(folder.read(kAttendanceFile), before) << "nothing written while asking";

  auto declined = freshScreen();
  declined.term.function(2).type("c").type("n");
  run(declined.p);
  EXPECT_EQ(folder.read(kAttendanceFile), before) << "N keeps the day byte for byte";
  EXPECT_EQ(declined.term.line(24), "");
  EXPECT_EQ(highlightedRecord(declined.term, datePage(1)), 1);

  auto agreed = freshScreen();
  agreed.term.function(2).type("c").type("Y");
  run(agreed.p);
  EXPECT_EQ(record(1).substr(8), std::string("CfCfCfCfCfCfCf") + std::string(58, '-'));
}

TEST_F(AttendanceUpdate, ACodeGoesToTheSlotOfTheStudentsRosterRecord) {
  struct Case {
    RawKey key;
    const char* code;  // nullptr: nothing written
  } cases[] = {
      {RawKey::character('P'), "Pr"},    {RawKey::character('p'), "Pr"}, {RawKey::function(5), "Pr"},
      {RawKey::character('T'), "Ta"},    {RawKey::character('t'), "Ta"}, {RawKey::character('A'), "Ab"},
      {RawKey::character('a'), "Ab"},    {RawKey::function(2), "Ab"},    {RawKey::character('H'), "Hd"},
      {RawKey::character('h'), "Hd"},    {RawKey::character('C'), "Cf"}, {RawKey::character('c'), "Cf"},
      {RawKey::character('X'), "Ho"},    {RawKey::character('x'), "Ho"}, {RawKey::character('r'), nullptr},
      {RawKey::character('R'), nullptr}, {RawKey::function(1), nullptr}, {RawKey::character('\x1b'), nullptr},
  };
  for (const Case& c : cases) {
    writeYear();
    const std::string before = folder.read(kAttendanceFile);
    auto fresh = freshScreen();
    // Today's student list, the first student (Adams, roster slot 7), the key.
    fresh.term.function(2).left().function(1).function(1).press(c.key);
    run(fresh.p);
    std::string expected = before;
    if (c.code) expected.replace(offset(kToday - 1, 7), 2, c.code);
    EXPECT_EQ(folder.read(kAttendanceFile), expected) << (c.code ? c.code : "none");
    if (c.code || c.key.value == 27) {
      EXPECT_EQ(highlightedRecord(fresh.term, datePage(1)), kToday - 1) << "back on page 1, the date used selected";
    } else {
      EXPECT_TRUE(fresh.term.shows(10, 1, "Enter appropriate code: ", colour::Brown)) << "still waiting for a code";
    }
  }
  EXPECT_EQ(record(kToday - 1).substr(20, 2), "--");
}

// Up and down move by two, as the list has two columns. Up wraps by the number of students: 1 - 2
// + 7 = 6 and 2 - 2 + 7 = 7. Down past the end goes to the first student, so 7 leads to 1 and not
// to 2. A letter does not move the cursor: after 'B' one step right still lands on student 2.
TEST_F(AttendanceUpdate, StudentListMovesPickTheStudentWhoseSlotIsWritten) {
  struct Case {
    std::vector<RawKey> moves;
    int slot;  // the roster slot of the student then chosen
  } cases[] = {
      {{}, 7},                              // 1 Adams
      {{RawKey::of(RawKey::Kind::Up)}, 6},  // 1 -> 6 Fox (7 students: up from 1 goes to 6)
      {{RawKey::of(RawKey::Kind::Right), RawKey::of(RawKey::Kind::Up)}, 1},   // 2 -> 7 Gray
      {{RawKey::of(RawKey::Kind::Left)}, 1},                                  // 1 -> 7 Gray
      {{RawKey::of(RawKey::Kind::Left), RawKey::of(RawKey::Kind::Down)}, 7},  // 7 -> 1 Adams
      {{RawKey::of(RawKey::Kind::Down), RawKey::of(RawKey::Kind::Down)}, 3},  // 1 -> 3 -> 5 Evans
      {{RawKey::character('B'), RawKey::of(RawKey::Kind::Right)}, 2},         // 2 Baker
  };
  for (const Case& c : cases) {
    writeYear();
    auto fresh = freshScreen();
    fresh.term.function(2).function(1);
    for (const RawKey& key : c.moves) fresh.term.press(key);
    fresh.term.function(1).type("t");
    run(fresh.p);
    EXPECT_EQ(record(kToday).substr(attendanceSlotOffset(c.slot), 2), "Ta") << c.slot;
    // All 72 code characters are compared, so a second slot changed by mistake would fail too. The
    // 8 is taken off because the date has been cut away: slot 7 is at 20 in the record and at 12
    // here.
    EXPECT_EQ(record(kToday).substr(8), [&] {
      std::string slots(72, '-');
      slots.replace(attendanceSlotOffset(c.slot) - 8, 2, "Ta");
      return slots;
    }()) << c.slot;
  }
}

// With one student every move has to come back to that same entry; a wrap that reached position 0
// or 2 would highlight or open nothing valid.
TEST_F(AttendanceUpdate, WithOneStudentTheCursorKeysStayAndF1OpensThatStudent) {
  useStudents({"Only, One"});
  term.function(2).function(1).up().down().left().right();
  run();
  EXPECT_TRUE(term.shows(5, 1, "Only, One ", colour::Black, colour::White));
  auto fresh = freshScreen();
  fresh.term.function(2).function(1).up().left().function(1);
  run(fresh.p);
  EXPECT_TRUE(fresh.term.shows(4, 16, "Only, One ", colour::Cyan)) << fresh.term.dump();
}

TEST_F(AttendanceUpdate, EscLeadsBackOneLevelAtATime) {
  // Code entry -> date page -> student list -> date page -> menu -> main menu.
  term.function(2).function(1).function(1).esc();
  run();
  EXPECT_EQ(highlightedRecord(term, datePage(1)), kToday);
  auto fresh = freshScreen();
  fresh.term.function(2).right().function(1).esc();
  run(fresh.p);
  EXPECT_EQ(highlightedRecord(fresh.term, datePage(1)), kToday + 1) << "the page entered again, on the date used";
  auto menu = freshScreen();
  menu.term.function(2).function(7).esc();
  run(menu.p);
  EXPECT_TRUE(menu.term.shows(8, 25, "F2 - Update Attendance Records", colour::Cyan));
  EXPECT_EQ(menu.term.bindingsWhenIdle().byKey[1], std::optional<std::string>("R")) << "F1 bound again on the menu";
  auto out = freshScreen();
  out.term.function(2).esc().esc();
  run(out.p);
  EXPECT_TRUE(returned);
  EXPECT_EQ(folder.read(kAttendanceFile), [&] {
    std::string bytes;
    for (int r = 1; r <= kAttendanceDays; ++r) bytes += calendarDate(2026, r) + std::string(72, '-');
    return bytes;
  }());
}

// A failed write has to leave the file as it was, bring back page 1 with today selected and show
// the reason. Both ways of writing are tried, the whole day from the page and one student from the
// entry screen.
TEST_F(AttendanceUpdate, AWriteThatFailsIsToldAsNotSavedAndThePageShowsTheFile) {
  struct Case {
    const char* what;
    std::vector<RawKey> keys;  // after F2 on the menu
  } cases[] = {
      {"whole day", {RawKey::character('X')}},
      {"one student", {RawKey::function(1), RawKey::function(1), RawKey::character('P')}},
  };
  for (const Case& c : cases) {
    const std::string before = folder.read(kAttendanceFile);
    // The file is opened before the fault is armed, so the failure falls on the write and not on
    // the opening. The run keeps a file that is already open.
    openAttendance();
    faulty.failAt(1);
    auto fresh = freshScreen();
    fresh.term.function(2);
    for (const RawKey& key : c.keys) fresh.term.press(key);
    run(fresh.p);
    // Without this check a run in which no write was tried would leave the file unchanged and look
    // like a handled failure.
    EXPECT_TRUE(faulty.faultHappened()) << c.what;
    faulty.reset();
    EXPECT_EQ(folder.read(kAttendanceFile), before) << c.what;
    EXPECT_TRUE(
        fresh.term.shows(kNotSavedRow, 1, "Not saved. Cannot write attend.dat: Input/output error", colour::Brown))
        << c.what << "\n"
        << fresh.term.dump();
    EXPECT_EQ(highlightedRecord(fresh.term, datePage(1)), kToday);
    EXPECT_TRUE(fresh.term.shows(6, 1, "09/01/26", colour::White));

    // The message goes at the next key, a cursor move too.
    auto again = freshScreen();
    again.term.function(2);
    for (const RawKey& key : c.keys) again.term.press(key);
    // One more key than in the first run: the message stands until a key comes, and the cursor
    // move must clear its row.
    again.term.right();
    // The keys above are merely queued, so arming the fault here still comes before the write,
    // which happens inside the run.
    faulty.failAt(1);
    run(again.p);
    EXPECT_TRUE(again.term.shows(3, 31, "Attendance Records", colour::Cyan));
    EXPECT_EQ(again.term.line(kNotSavedRow), "") << c.what << "\n" << again.term.dump();
    faulty.reset();
    writeYear();
  }
}

}  // namespace
}  // namespace tw
