// The year summary as the teacher meets it, opened with F2 from a display
// page: the counting rules, the percentages of the student days, the two
// early stops, the month grid and the way back to the page.
#include "main/attendance_summary.h"

#include <gtest/gtest.h>

#include <array>

#include "common/text/picture.h"
#include "tests/attendance_screen_fixture.h"

namespace tw {
namespace {

using namespace test;

using Months = std::array<int, 12>;  // September first

// A summary row as it shows: the label and figures in columns 1 to 29, then
// each month's "###" at column 30 + 4i.
std::string summaryRow(const std::string& labelAndFigures, const Months& months) {
  // Padding to 29 columns puts September at column 30. Each further month adds a blank and three
  // digits, so August, the last, starts at 30 + 4 * 11 = 74. A month without days shows as "  0",
  // not as blanks.
  std::string row = labelAndFigures;
  row.resize(29, ' ');
  for (size_t i = 0; i < months.size(); ++i) row += (i ? " " : "") + formatPicture(months[i], "###");
  return row;
}

// One student in slot 1 is enough here, since the tests are about counting. Each test gives codes
// by record number, where record 1 is September 1.
class AttendanceSummary : public AttendanceScreens {
 protected:
  void SetUp() override { useStudents({"Only, One"}); }
  // The one student's codes (roster slot 1), then F1 on the menu, F1 on the student, F2 on page 1.
  void summaryOf(const std::vector<std::pair<int, const char*>>& days) {
    std::vector<PutCode> codes;
    for (auto [record, code] : days) codes.push_back({record, 1, code});
    // The codes go into the file before run, which opens it on first use.
    writeYear(codes);
    term.function(1).function(1).function(2);
    run();
  }
};

// Ten coded days less one conference day leave nine student days, and the percentages are taken of
// those nine: 7 / 9 is 77.8% and 1 / 9 is 11.1%.
TEST_F(AttendanceSummary, TheWorkedExample) {
  summaryOf(
      {{1, "Pr"}, {2, "Pr"}, {3, "Pr"}, {4, "Pr"}, {5, "Pr"}, {6, "Pr"}, {7, "Pr"}, {8, "Ta"}, {9, "Ab"}, {10, "Cf"}});
  EXPECT_TRUE(term.shows(3, 31, "Attendance Records", colour::Cyan));
  EXPECT_TRUE(term.shows(4, 1, "Student name = ", colour::Brown));
  EXPECT_TRUE(term.shows(4, 16, table.entry(1).name, colour::Cyan));
  EXPECT_EQ(term.line(25), "ESC to return");
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", colour::Red));
  EXPECT_EQ(term.line(5), std::string(29, ' ') + "Sep Oct Nov Dec Jan Feb Mar Apr May Jun Jul Aug");
  EXPECT_TRUE(term.shows(5, 30, "Sep Oct Nov Dec Jan Feb Mar Apr May Jun Jul Aug", colour::White));
  const Months none{};
  struct Row {
    int row;
    const char* text;
    int september;
  } rows[] = {
      {6, "Total days =====  10", 10},          {7, "Student days ===   9", 9},
      {8, "Days present ===   7 ( 77.8%)", 7},  {9, "Days tardy =====   1 ( 11.1%)", 1},
      {10, "Days absent ====   1 ( 11.1%)", 1}, {11, "Half days ======   0 (  0.0%)", 0},
      {12, "Suspensions ====   0 (  0.0%)", 0}, {13, "Confer. days ===   1", 1},
      {14, "Holidays =======   0", 0},
  };
  for (const Row& r : rows) {
    Months months = none;
    months[0] = r.september;
    EXPECT_EQ(term.line(r.row), summaryRow(r.text, months)) << r.row;
    EXPECT_TRUE(term.shows(r.row, 1, std::string(r.text).substr(0, 17), colour::Brown)) << r.row;
    // Index 17 of the text is screen column 18, where the brown label ends and the white figures
    // begin.
    EXPECT_TRUE(term.shows(r.row, 18, std::string(r.text).substr(17), colour::White)) << r.row;
    EXPECT_TRUE(term.shows(r.row, 30, formatPicture(r.september, "###"), colour::White)) << r.row;
  }
  EXPECT_EQ(term.line(15), "");
  EXPECT_TRUE(term.shows(1, 71, "10:30:00", colour::White)) << "waits with the clock";
}

// "Ns" is left out of every count, so 15 codes give 14 days. Less two conference days and two
// holidays, that is 10 student days. "pr" is one of them but belongs to no category, so the five
// categories add up to 9.
TEST_F(AttendanceSummary, CapitalsCountInTheTotalsOnlyAndEachDayInItsMonth) {
  summaryOf({{1, "PR"},
             {2, "pr"},
             {3, "Hd"},
             {4, "Su"},
             {5, "SU"},
             {31, "Cf"},
             {32, "CF"},
             {33, "TA"},
             {34, "AB"},
             {35, "HD"},
             {36, "HO"},
             {37, "Ns"},
             {130, "Ho"},
             {182, "Ab"},
             {366, "Ab"}});
  //                         Sep Oct Nov Dec Jan Feb Mar Apr May Jun Jul Aug
  struct Row {
    int row;
    const char* text;
    Months months;
  } rows[] = {
      {6, "Total days =====  14", {5, 6, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}},
      {7, "Student days ===  10", {5, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
      {8, "Days present ===   1 ( 10.0%)", {}},
      {9, "Days tardy =====   1 ( 10.0%)", {}},
      {10, "Days absent ====   3 ( 30.0%)", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
      {11, "Half days ======   2 ( 20.0%)", {1}},
      {12, "Suspensions ====   2 ( 20.0%)", {1}},
      {13, "Confer. days ===   2", {0, 1}},
      {14, "Holidays =======   2", {0, 0, 0, 0, 1}},
  };
  // The months of a category take the mixed-case codes alone: "AB" in October is in the 3 absences
  // but not in its row. Student days by month follow suit, taking off "Cf" but not "CF" or "HO",
  // so October shows 6 - 1 = 5 and the months add up to 12 beside a figure of 10.
  for (const Row& r : rows) EXPECT_EQ(term.line(r.row), summaryRow(r.text, r.months)) << r.row << "\n" << term.dump();
}

// With no counted days the summary ends after the total. With days but no student days it ends one
// row later, before the percentages, which would have zero to divide by.
TEST_F(AttendanceSummary, StopsEarlyWithoutSchoolDaysOrStudentDays) {
  struct Case {
    std::vector<std::pair<int, const char*>> days;
    int lastRow;  // the last row written
    const char* total;
  } cases[] = {
      {{}, 6, "Total days =====   0"},
      {{{1, "Ns"}, {100, "Ns"}, {366, "--"}}, 6, "Total days =====   0"},
      {{{1, "Cf"}, {100, "Ho"}, {200, "CF"}}, 7, "Total days =====   3"},
  };
  for (const Case& c : cases) {
    std::vector<PutCode> codes;
    for (auto [record, code] : c.days) codes.push_back({record, 1, code});
    // The attendance file stays open from the first case on, so later cases also show that the
    // codes are read anew for each summary.
    writeYear(codes);
    auto fresh = freshScreen();
    fresh.term.function(1).function(1).function(2);
    run(fresh.p);
    EXPECT_EQ(fresh.term.line(6), c.total) << fresh.term.dump();
    if (c.lastRow == 7) {
      EXPECT_EQ(fresh.term.line(7), "Student days ===   0");
    }
    EXPECT_EQ(fresh.term.line(5), "") << "no month grid";
    for (int row = c.lastRow + 1; row <= 24; ++row) EXPECT_EQ(fresh.term.line(row), "") << row;
    EXPECT_EQ(fresh.term.line(25), "ESC to return");
  }
}

// 15 / 16 is 93.75% and 1 / 16 is 6.25%, both exact halves in the last place. The second one tells
// the rules apart: rounding halves to the even digit would give 6.2, not 6.3.
TEST_F(AttendanceSummary, AHalfwayPercentageRoundsUp) {
  std::vector<std::pair<int, const char*>> days;
  for (int record = 1; record <= 15; ++record) days.push_back({record, "Pr"});
  days.push_back({16, "Ta"});
  summaryOf(days);
  EXPECT_EQ(term.text(8, 1, 29), "Days present ===  15 ( 93.8%)") << term.dump();
  EXPECT_EQ(term.text(9, 1, 29), "Days tardy =====   1 (  6.3%)");
}

TEST_F(AttendanceSummary, EscReturnsToThePageItWasOpenedFrom) {
  writeYear({{200, 1, "Pr"}});
  term.function(1).function(1).function(7).function(7).function(2);
  // Every other key is ignored on the summary.
  term.function(2).function(7).function(8).function(1).type("R");
  run();
  // Record 200 is in March, the seventh month counted from September.
  EXPECT_EQ(term.line(6), summaryRow("Total days =====   1", {0, 0, 0, 0, 0, 0, 1})) << term.dump();
  EXPECT_EQ(term.line(25), "ESC to return");
  auto fresh = freshScreen();
  // Had the summary passed F7 on, Esc would lead to page 4; the help line and first date checked
  // below belong to page 3.
  fresh.term.function(1).function(1).function(7).function(7).function(2).function(7).esc();
  run(fresh.p);
  EXPECT_EQ(fresh.term.line(25), "ESC to return    F2 - Summary display     F7 - Next page    F8 - Previous page")
      << fresh.term.dump();
  EXPECT_EQ(fresh.term.text(5, 1, 8), "03/09/27");
}

}  // namespace
}  // namespace tw
