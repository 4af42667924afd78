// The screen kit under the screens: the selection step and scoped bindings
// through the memory terminal, and the computations behind the attendance
// and grade screens against their worked examples.
#include <gtest/gtest.h>

#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/screens/pages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"
#include "common/text/numeric.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/memory_terminal.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

using test::MemoryTerminal;
using test::runUntilIdle;

// Exercises the parts the screens are built from, with no program running. The terminal tests
// queue keys on a memory terminal first and then call the step under test, which uses them up in
// that order. The file tests generate a whole data file, patch one record at a computed offset and
// read it back through the real reader, so a wrong offset shows up as a wrong value. The other
// tests feed small hand-made records to the page layouts, attendance totals and weighted averages
// and compare the results with figures that can be worked out on paper.
SelectionList threeItems() {
  SelectionList list;
  for (int k = 1; k <= 3; ++k) list.items.push_back({{5, 1 + 10 * (k - 1)}, "Item " + std::to_string(k)});
  return list;
}

TEST(SelectionStep, MovesOnCursorKeysAndHandsBackWhatTheScreenMustActOn) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  term.bindStandardKeys();
  F1Unbound f1(term);
  SelectionList list = threeItems();
  list.writeAll(term);
  // From item 1 the two moves reach item 3. One call to the step uses up both and returns only at
  // F1, the first key the screen itself must act on.
  term.right().right().function(1);
  Selection chosen = selectionStep(term, clock, list, gridMoves::kOneColumn);
  EXPECT_EQ(chosen.kind, Selection::Kind::Choose);
  EXPECT_EQ(list.selected, 3);

  // These three keys serve two calls. The first returns at once on R; the second uses up the left
  // move and returns on ESC. The selection lives in the list, so the move starts from item 3 and
  // ends on 2.
  term.type("R").left().esc();
  Selection other = selectionStep(term, clock, list, gridMoves::kOneColumn);
  EXPECT_EQ(other.kind, Selection::Kind::Other) << "with F1 unbound, R is just a letter";
  EXPECT_EQ(other.key, "R");
  EXPECT_EQ(selectionStep(term, clock, list, gridMoves::kOneColumn).kind, Selection::Kind::Escape);
  EXPECT_EQ(list.selected, 2);
  // The last pass drew item 2 highlighted and item 3 back in colour 7 with its blank.
  EXPECT_TRUE(term.shows(5, 11, "Item 2", 0, 7));
  EXPECT_TRUE(term.shows(5, 21, "Item 3 ", 7));
  EXPECT_TRUE(term.shows(1, 71, "10:30:00", 7)) << "waits with the clock";
}

TEST(SelectionStep, AListWithoutTheClockLeavesRowOneAlone) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  SelectionList list = threeItems();
  list.withClock = false;
  term.esc();
  EXPECT_EQ(selectionStep(term, clock, list, gridMoves::kOneColumn).kind, Selection::Kind::Escape);
  // The list was not drawn beforehand, so anything on row 1 would have come from the step itself.
  EXPECT_EQ(term.line(1), "");
}

TEST(ScopedBinding, TheOldBindingsComeBackOnEveryWayOut) {
  MemoryTerminal term;
  term.bindStandardKeys();
  {
    // Here a function key gives its letter and Enter together, so one press both fills in and ends
    // an entry.
    EntryBindings entry(term);
    EXPECT_EQ(term.bindings().byKey[1], "R\r");
    EXPECT_EQ(term.bindings().byKey[4], "E\r");
    {
      // An inner scope must put back what it found, which is "R\r" here, and not the standard "R".
      F1Unbound f1(term);
      EXPECT_FALSE(term.bindings().byKey[1]);
    }
    EXPECT_EQ(term.bindings().byKey[1], "R\r") << "scopes nest";
  }
  EXPECT_EQ(term.bindings().byKey[1], "R");
  EXPECT_EQ(term.bindings().byKey[4], "E");

  // A screen left by ESC, and one left by an error, both give F1 back.
  auto screen = [&](bool fail) {
    F1Unbound f1(term);
    SelectionList list = threeItems();
    FixedClock clock(2026, 12, 23);
    // Thrown while the binding object is alive, so F1 can only come back through its destructor as
    // the stack unwinds.
    if (fail) throw std::runtime_error("cannot read");
    // The body is empty because every selection other than ESC is simply ignored.
    while (selectionStep(term, clock, list, gridMoves::kOneColumn).kind != Selection::Kind::Escape) {
    }
  };
  term.esc();
  screen(false);
  EXPECT_EQ(term.bindings().byKey[1], "R");
  EXPECT_THROW(screen(true), std::runtime_error);
  EXPECT_EQ(term.bindings().byKey[1], "R");
  // F1 pressed inside the scope arrived unbound; after it, as "R".
  term.function(1);
  {
    // The key was queued before the scope began and still arrives unbound, so a binding applies
    // when a key is read, not when it is pressed.
    F1Unbound f1(term);
    EXPECT_EQ(term.nextKey(), extendedKey(scan::F1));
  }
  term.function(1);
  EXPECT_EQ(term.nextKey(), "R");
}

TEST(MessageLine, GoesAtTheNextKey) {
  MemoryTerminal term;
  MessageLine message(17);
  term.writeAt(17, 1, "old text on the row");
  message.show(term, "Not saved.");
  EXPECT_TRUE(term.shows(17, 1, "Not saved.", 6));
  EXPECT_EQ(term.line(17), "Not saved.");
  message.keyPressed(term);
  EXPECT_EQ(term.line(17), "");
  term.writeAt(17, 1, "drawn by the screen");
  message.keyPressed(term);
  EXPECT_EQ(term.line(17), "drawn by the screen") << "no message: the row is the screen's";

  // A message as long as the row takes its last column too, and gives it back.
  message.show(term, std::string(80, 'm'));
  message.keyPressed(term);
  EXPECT_EQ(term.line(17), "");
}

// A menu from its table: the entries drawn with their notes, a key runs its
// entry and the entry's Outcome says what then.
TEST(RunMenu, DrawsItsEntriesAndDispatchesByTheirKeys) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  term.bindStandardKeys();
  MessageLine notices(20);
  bool open = false;
  int draws = 0, opened = 0;
  MenuScreen menu{[&] {
                    ++draws;
                    drawFrame(term, clock, Frame{"A Menu", 30, "ESC to return"});
                  },
                  29,
                  Position{12, 1},
                  {{7, "F1", "Open", 'R',
                    [&] {
                      ++opened;
                      return Outcome{Next::Redraw, "Opened."};
                    },
                    [&] { return open ? std::string_view{} : std::string_view(" (closed)"); }, [&] { return open; }},
                   {8, "F2", "Say", 'A',
                    [&] {
                      return Outcome{Next::Stay, "Said."};
                    }},
                   {9, "F3", "Toggle", 'G',
                    [&] {
                      open = !open;
                      return Outcome{};
                    }}},
                  &notices};

  term.function(1).type("a").type("x");
  EXPECT_FALSE(runUntilIdle([&] { runMenu(term, clock, menu); }));
  EXPECT_TRUE(term.shows(7, 29, "F1 - Open (closed)", colour::Cyan)) << term.dump();
  EXPECT_TRUE(term.shows(9, 29, "F3 - Toggle", colour::Cyan));
  EXPECT_EQ(opened, 0) << "an entry not available now ignores its key";
  EXPECT_EQ(draws, 1) << "ignored keys and a lower-case letter draw nothing";

  term.function(2);
  EXPECT_FALSE(runUntilIdle([&] { runMenu(term, clock, menu); }));
  EXPECT_EQ(term.line(20), "Said.") << "Stay: told at once, nothing drawn again";
  EXPECT_EQ(draws, 2);

  term.function(3).function(1);
  EXPECT_FALSE(runUntilIdle([&] { runMenu(term, clock, menu); }));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(term.line(7), "                            F1 - Open");
  EXPECT_EQ(term.line(20), "Opened.") << "Redraw: told on the menu drawn anew";

  term.type("x");
  EXPECT_FALSE(runUntilIdle([&] { runMenu(term, clock, menu, "First."); }));
  EXPECT_EQ(term.line(20), "") << "a notice goes at the next key";

  term.esc();
  EXPECT_TRUE(runUntilIdle([&] { runMenu(term, clock, menu); })) << "ESC without an entry of its own leaves";
}

// A list that remembers its choice: drawn again on the item chosen last.
TEST(RunList, RemembersTheChoiceAndLeavesOnEsc) {
  MemoryTerminal term;
  FixedClock clock(2026, 12, 23);
  term.bindStandardKeys();
  F1Unbound f1(term);
  ChoiceList choices{threeItems(), gridMoves::kOneColumn};
  std::vector<int> chosen;
  std::vector<std::string> others;
  ChoiceHandlers handlers{[&] {
                            term.clear();
                            return true;
                          },
                          [&](int k) {
                            chosen.push_back(k);
                            return k == 3 ? Next::Leave : Next::Redraw;
                          },
                          [&](const KeyCode& key, int) {
                            others.push_back(key);
                            return Next::Stay;
                          }};
  term.right().function(1).type("q").left().function(1).esc();
  EXPECT_TRUE(runUntilIdle([&] { runList(term, clock, choices, handlers); }));
  EXPECT_EQ(chosen, (std::vector<int>{2, 1}));
  EXPECT_EQ(others, (std::vector<std::string>{"q"}));

  term.down().down().function(1);
  EXPECT_TRUE(runUntilIdle([&] { runList(term, clock, choices, handlers); }));
  EXPECT_EQ(chosen.back(), 3) << "from the remembered item 1, two down";
  term.esc();
  EXPECT_TRUE(runUntilIdle([&] { runList(term, clock, choices, handlers); }));
  EXPECT_EQ(chosen.size(), 3u) << "ESC leaves, choosing nothing";
}

TEST(CellPages, FirstAndLastCellsStandWhereTheLayoutsPutThem) {
  struct Case {
    const char* page;
    const CellPage& cells;
    int record, row, column;
  };
  // Record numbers run through the whole year, not from 1 on each page, and cells fill row by row.
  // On date page 3, 288 records come before, so 366 is the 78th cell: nine full rows of eight,
  // then the sixth cell, giving row 6 + 9 = 15 and column 1 + 5 * 10 = 51.
  const Case cases[] = {
      {"date page 1", pages::kDatePages[0], 1, 6, 1},
      {"date page 1", pages::kDatePages[0], 144, 23, 71},
      {"date page 2", pages::kDatePages[1], 145, 6, 1},
      {"date page 3", pages::kDatePages[2], 366, 15, 51},
      {"display page 1", pages::kDisplayPages[0], 95, 23, 60},
      {"display page 4", pages::kDisplayPages[3], 365, 20, 60},
      {"display page 4", pages::kDisplayPages[3], 366, 21, 1},
      {"item grid", pages::kItemGrid, 144, 23, 71},
      {"item page 1", pages::kItemReportPages[0], 76, 23, 60},
      {"item page 2", pages::kItemReportPages[1], 77, 5, 1},
      {"item page 2", pages::kItemReportPages[1], 144, 21, 60},
  };
  for (const Case& c : cases) {
    Position at = c.cells.place(c.record);
    EXPECT_EQ(at.row, c.row) << c.page << " " << c.record;
    EXPECT_EQ(at.column, c.column) << c.page << " " << c.record;
  }
}

// A year of "--" with the given codes on the given records.
StudentYear yearWith(const std::vector<std::pair<int, std::string>>& codes) {
  StudentYear year;
  for (int d = 1; d <= kAttendanceDays; ++d) year.days.push_back({calendarDate(2026, d), "--"});
  // Records count from 1 and the vector from 0. The record must lie within 1 to 366, and a record
  // given twice keeps its last code.
  for (const auto& [record, code] : codes) year.days[static_cast<size_t>(record - 1)].code = code;
  return year;
}

TEST(AttendanceTotals, TheWorkedExampleAndTheCountingRules) {
  using T = AttendanceTotals;
  // Seven days present, one each tardy, absent and conference, in September.
  T t = countAttendance(yearWith({{1, "Pr"},
                                  {2, "Pr"},
                                  {3, "Pr"},
                                  {4, "Pr"},
                                  {5, "Pr"},
                                  {6, "Pr"},
                                  {7, "Pr"},
                                  {8, "Ta"},
                                  {9, "Ab"},
                                  {10, "Cf"},
                                  {11, "Ns"}}));
  // Eleven records carry a code, but "Ns" is not a school day, which leaves ten.
  EXPECT_EQ(t.total[T::SchoolDays], 10);
  // The conference is a school day without students, so it drops out here: 10 - 1 = 9. Percentages
  // divide by this number, not by the ten school days.
  EXPECT_EQ(t.studentDays(), 9);
  EXPECT_EQ(t.total[T::Present], 7);
  EXPECT_FLOAT_EQ(t.percentage(T::Present), 7.0f / 9.0f * 100.0f);
  EXPECT_EQ(t.total[T::Tardy], 1);
  EXPECT_EQ(t.total[T::Absent], 1);
  EXPECT_EQ(t.total[T::HalfDays], 0);
  EXPECT_EQ(t.total[T::Conference], 1);
  EXPECT_EQ(t.month[0][T::SchoolDays], 10);
  EXPECT_EQ(t.studentDaysIn(0), 9);

  // Capitals count in the totals only; "pr" is a school day and nothing else;
  // 02/29 (record 182) is February, 08/31 (record 366) August.
  T odd = countAttendance(yearWith({{182, "PR"}, {366, "pr"}, {100, "Hd"}}));
  EXPECT_EQ(odd.total[T::SchoolDays], 3);
  EXPECT_EQ(odd.total[T::Present], 1);
  EXPECT_EQ(odd.month[5][T::Present], 0);
  // Month 0 is September. September to January take 30 + 31 + 30 + 31 + 31 = 153 records, so
  // February, month 5, covers 154 to 182. The 29th has its record even in a year without one.
  EXPECT_EQ(odd.month[5][T::SchoolDays], 1);
  EXPECT_EQ(odd.month[11][T::SchoolDays], 1);
  EXPECT_EQ(odd.total[T::HalfDays], 1);
  EXPECT_EQ(odd.month[3][T::HalfDays], 1) << "record 100 is in December";

  T none = countAttendance(yearWith({{1, "Ns"}, {2, "--"}}));
  EXPECT_EQ(none.total[T::SchoolDays], 0);
  T offDays = countAttendance(yearWith({{1, "Cf"}, {2, "Ho"}, {3, "HO"}}));
  EXPECT_EQ(offDays.total[T::SchoolDays], 3);
  // Conference and holiday codes, in either spelling, count as school days yet leave no student
  // days at all.
  EXPECT_EQ(offDays.studentDays(), 0);
}

TEST(StudentYear, OneReadOfTheWholeYearKeepsOneSlot) {
  test::TempFolder folder;
  std::string bytes = initialContents(dataFiles()[1], 2026);
  // Day 50 starts after 49 whole records, and slot 7 is a fixed distance into it. The year starts
  // on 1 September, so day 50 is 20 October.
  bytes.replace(49 * kAttendanceRecordLength + attendanceSlotOffset(7), 2, "Pr");
  folder.write(kAttendanceFile, bytes);
  test::FaultyFileSystem fs;
  std::optional<AttendanceFile> file = AttendanceFile::open(fs, nullptr, RecordFile::Mode::ReadOnly);
  ASSERT_TRUE(file);
  StudentYear year;
  // The loaders return an error or nothing, so false means success.
  ASSERT_FALSE(loadStudentYear(*file, 7, year));
  ASSERT_EQ(year.days.size(), 366u);
  EXPECT_EQ(year.day(50).date, "10/20/26");
  EXPECT_EQ(year.day(50).code, "Pr");
  EXPECT_EQ(year.day(51).code, "--");
  EXPECT_EQ(year.day(366).date, "08/31/27");
  // Reading into the same object shows that it is refilled and not appended to: otherwise day 50
  // would still hold student 7's "Pr".
  ASSERT_FALSE(loadStudentYear(*file, 6, year));
  EXPECT_EQ(year.day(50).code, "--");
}

TEST(WeightedAverage, TheWorkedExamples) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> gradesAndWeights;
    float average, count;
  };
  // Weights 1 and 3 give (80 + 270) / 4 = 87.5. A grade with weight 0 adds nothing to the sum but
  // still pulls the average down to 40, while "-----" is left out altogether, even from the count.
  const Case cases[] = {
      {"weights 1 and 3", {{"80   ", "1  "}, {"90   ", "3  "}}, 87.5f, 2},
      {"weights 1 and 1", {{"80   ", "1  "}, {"90   ", "1  "}}, 85.0f, 2},
      {"a weight that reads as 0", {{"80   ", "1  "}, {"90   ", "x  "}}, 40.0f, 2},
      {"a blank slot is a grade of 0", {{"80   ", "1  "}, {"     ", "1  "}}, 40.0f, 2},
      {"no grade adds nothing", {{"80   ", "1  "}, {"-----", "9  "}}, 80.0f, 1},
  };
  for (const Case& c : cases) {
    WeightedAverage a;
    for (const auto& [grade, weight] : c.gradesAndWeights) a.add(grade, numericValue(weight));
    EXPECT_FLOAT_EQ(a.average(), c.average) << c.what;
    EXPECT_EQ(a.count, c.count) << c.what;
  }
  WeightedAverage empty;
  EXPECT_FALSE(empty.hasGrades());
  EXPECT_EQ(empty.shown("  N/A"), "  N/A");
  WeightedAverage one;
  one.add("87.5 ", 1);
  // The result is padded on the left to five characters, as wide as the "  N/A" shown without
  // grades, so columns stay aligned.
  EXPECT_EQ(one.shown("  N/A"), " 87.5");
}

// The sums read the usual whole-number grades by a quicker way than other
// slot texts; every text must still count as its numeric value.
TEST(WeightedAverage, EverySlotTextCountsAsItsNumericValue) {
  const char* texts[] = {"85   ", "100  ", "0    ", "99999", "007  ", "  85 ", "8.5  ", "85.25",
                         "-5   ", "+5   ", "85x  ", "8 5  ", "     ", "x    ", ".5   ", "85\t  ",
                         "9    ", "85  x", "999  ", "1000 ", "100 1", "----5", "5----"};
  for (const char* text : texts) {
    GradeItemRecord item = GradeItemRecord::undated();
    item.weight = "1  ";
    ASSERT_TRUE(item.setGrade(2, text));
    WeightedAverage a = averageOf({item}, 1, 36);
    EXPECT_EQ(a.count, 1) << '"' << text << '"';
    EXPECT_EQ(a.sum, static_cast<float>(numericValue(text))) << '"' << text << '"';
  }
  GradeItemRecord item = GradeItemRecord::undated();
  ASSERT_TRUE(item.setGrade(5, "70"));
  EXPECT_EQ(averageOf({item}, 6, 36).count, 0) << "slots outside the range are left out";
  EXPECT_EQ(averageOf({item}, 0, 40).count, 1) << "a range past the slots covers them all";
  EXPECT_EQ(averageOf({item}, 5, 4).count, 0);
}

TEST(GradeItems, ASubcategoryIsOneReadOfItsSpan) {
  test::TempFolder folder;
  std::string bytes = initialContents(dataFiles()[3], 2026);
  GradeItemRecord graded = GradeItemRecord::undated();
  graded.itemDate = "12/23/26";
  ASSERT_TRUE(graded.setGrade(3, "85"));
  // Record numbers start at 1, hence the minus one before multiplying. Item 144 is the last of its
  // subcategory, so a span read one record short or shifted would miss it.
  bytes.replace(static_cast<size_t>(gradeItemRecordNumber(2, 3, 144) - 1) * kGradeItemRecordLength,
                kGradeItemRecordLength, graded.toBytes());
  folder.write(kGradeItemFile, bytes);
  test::FaultyFileSystem fs;
  std::optional<GradeItemFile> file = GradeItemFile::open(fs, nullptr, RecordFile::Mode::ReadOnly);
  ASSERT_TRUE(file);
  std::vector<GradeItemRecord> items;
  ASSERT_FALSE(file->readSubcategory(gradeItemRecordNumber(2, 3, 1), items));
  ASSERT_EQ(items.size(), 144u);
  EXPECT_EQ(items[143].itemDate, "12/23/26");
  // The grade was set as "85" and comes back padded to the five characters of its slot.
  EXPECT_EQ(items[143].grade(3), "85   ");
  EXPECT_TRUE(items[0].isUndated());
  WeightedAverage a = averageOf(items, 1, 36);
  EXPECT_EQ(a.count, 1);
  EXPECT_FLOAT_EQ(a.average(), 85.0f);
  // The last subcategory's span ends six records before the file does; a span
  // that would run past the end is refused.
  EXPECT_FALSE(file->readSubcategory(gradeItemRecordNumber(10, 4, 1), items));
  // Starting here leaves 101 records to the end of the file, fewer than the 144 a span needs.
  EXPECT_TRUE(file->readSubcategory(kGradeItemRecords - 100, items));
}

}  // namespace
}  // namespace tw
