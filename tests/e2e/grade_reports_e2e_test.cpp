// The four grade reports in a real terminal, on grades typed as the teacher
// types them: kelo, F3 to the grade program, a category named, two Tests
// items dated and graded through the grade grid, then F2 to the reports
// menu and each of the four reports, their figures read at their places.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/data_files.h"
#include "tests/e2e/screen_steps.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// 8 for the date, 36 grades of 5 characters, 80 for the comment and 3 for the weight: 8 + 180 + 80
// + 3 = 271.
constexpr size_t kItemLength = 271;

// An item record as kelo1 writes it: the grades by roster slot ("" for none).
std::string itemRecord(const std::string& date, const std::vector<std::string>& bySlot, const std::string& comment,
                       const std::string& weight) {
  std::string slots;
  // A slot past the end of the list counts as ungraded too, so callers name slots only up to the
  // last graded one; each slot takes five characters whatever it holds ("80" becomes "80   ").
  for (size_t slot = 0; slot < 36; ++slot)
    slots += slot < bySlot.size() && !bySlot[slot].empty() ? padded(bySlot[slot], 5) : "-----";
  return padded(date, 8) + slots + padded(comment, 80) + padded(weight, 3);
}

TEST(GradeReportsEndToEnd, GradesTypedThroughTheGridShowUpInAllFourReports) {
  DataFolder data;
  data.write("setup.kel", setupFileHolding("Tally1"));
  // Roster slots 1 Smith, 2 Adams, 3 Moss; the grid and the lists go by name: Adams, Moss, Smith.
  data.write("roster.dat", rosterFile({"Smith, John", "Adams, Amy", "Moss, Cy"}));
  // The index and item files start out ungraded, so the figures below come from the typed grades
  // alone.
  data.write("grades.idx", gradeIndexFile());
  data.write("grades.dat", gradeItemFile());

  TmuxSession session(data.path(), "kelo");
  // A fatal failure inside a helper only leaves the helper; the macro around the call ends the
  // test as well, so later keys are not sent to the wrong screen.
  ASSERT_NO_FATAL_FAILURE(signIn(session, "Tally1"));
  ASSERT_NO_FATAL_FAILURE(openGradeEntry(session));
  ASSERT_NO_FATAL_FAILURE(nameCategory(session, 1, "Reading"));
  // Tests of Reading. Item 1, weight 1 (the default): Adams 80, Smith 70.
  // Item 2, weight 3: Adams 90, Moss 60. Adams: (80 + 270) / 4 = 87.5.
  ASSERT_NO_FATAL_FAILURE(enterGrades(session, 1, 3, 1, NewItem{"12/01/26", "", "Quiz"}, {"80", "", "70"}));
  // The grades are typed in name order while the file keeps them by roster slot: {"90", "60"}
  // here, for Adams and Moss, becomes {"", "90", "60"} in the expected record.
  ASSERT_NO_FATAL_FAILURE(enterGrades(session, 1, 3, 2, NewItem{"12/02/26", "3", ""}, {"90", "60"}));

  // Tests of category 1 begin at record 301.
  const std::string items = data.read("grades.dat");
  std::string expected = gradeItemFile();
  // Records have no separators, so record 301 starts at byte 300 * 271 = 81300. The replacement
  // has the same length, which leaves the later records where they were.
  expected.replace(300 * kItemLength, kItemLength, itemRecord("12/01/26", {"70", "80"}, "Quiz", "1"));
  expected.replace(301 * kItemLength, kItemLength, itemRecord("12/02/26", {"", "90", "60"}, "", "3"));
  // The two records are compared first by themselves, so that a mismatch in them is printed
  // without the rest of the file.
  EXPECT_EQ(items.substr(300 * kItemLength, 2 * kItemLength), expected.substr(300 * kItemLength, 2 * kItemLength));
  EXPECT_EQ(items, expected) << "nothing else changed";

  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return onGradeMenu(session); })) << session.screen();
  session.key("F2");
  ASSERT_TRUE(session.waitUntil([&] {
    return session.shows(6, 15, "F1 - Summary Report by Category (all students)", 3);
  })) << session.screen();

  // F1 over the class: (80 + 70 + 270 + 180) / (4 + 2 + 2) = 75.0 from 4 grades.
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 20, "Average Grade", 6); })) << session.screen();
  // The average starts at column 24 (15 + 8 + 1) and the count at column 36. Both are passed
  // already right-aligned, to 5 and 6 characters, or the row would not line up.
  auto summaryRow = [](const std::string& name, const std::string& average, const std::string& count) {
    return padded(name, 15) + std::string(8, ' ') + average + std::string(7, ' ') + count;
  };
  EXPECT_TRUE(session.shows(6, 1, summaryRow("Reading", " 75.0", "     4"), 7)) << session.screen();
  // A category without grades shows N/A and not an average of zero.
  EXPECT_TRUE(session.shows(7, 1, summaryRow("Category Two", "  N/A", "     0"), 7));
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F2 - Summary Report by One Category")) << session.screen();

  // F2 on Reading: only Tests holds grades.
  session.key("F2");
  // The colour pair 0, 7 marks the cell under the cursor; other cells are checked with 7 alone.
  // Waiting for it shows that F1 will pick Reading.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 33, "Reading", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Category selected - ")) << session.screen();
  EXPECT_TRUE(session.shows(5, 21, "Reading", 7));
  EXPECT_TRUE(session.shows(8, 1, padded("Homework", 15) + std::string(9, ' ') + "  N/A", 7)) << session.screen();
  EXPECT_TRUE(session.shows(8, 40, "Based on     0 grades", 6));
  EXPECT_TRUE(session.shows(10, 1, padded("Tests", 15) + std::string(9, ' ') + " 75.0", 7));
  EXPECT_TRUE(session.shows(10, 40, "Based on     4 grades", 6));
  EXPECT_TRUE(session.shows(13, 1, "Average grade for category = ", 6));
  // The same 75.0 as Tests: the ungraded Homework is left out of the category average instead of
  // pulling it down as a zero.
  EXPECT_TRUE(session.shows(13, 30, " 75.0", 7));
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 33, "Reading", 0, 7); })) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F3 - Summary Report by Student")) << session.screen();

  // F3: Adams, the worked example, then Moss.
  session.key("F3");
  // The list runs by name, two to a row, though Smith holds roster slot 1.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy", 0, 7); })) << session.screen();
  EXPECT_TRUE(session.shows(6, 40, "Moss, Cy", 7));
  EXPECT_TRUE(session.shows(7, 1, "Smith, John", 7));
  struct StudentSummary {
    int student;  // in list order
    std::string name, tests;
  };
  // Moss has only the 60 of weight 3, so 180 / 3 = 60.0. Counting the missing first grade as zero
  // would give 180 / 4 = 45.0.
  for (const StudentSummary& summary :
       {StudentSummary{1, "Adams, Amy", " 87.5"}, StudentSummary{2, "Moss, Cy", " 60.0"}}) {
    SCOPED_TRACE(summary.name);
    ASSERT_NO_FATAL_FAILURE(selectCell(session, 3, reportStudentPlace, summary.student));
    session.key("F1");
    ASSERT_TRUE(session.waitForText("Grade Averages for " + summary.name)) << session.screen();
    EXPECT_TRUE(session.shows(4, 50, "Tests", 6)) << session.screen();
    EXPECT_TRUE(session.shows(5, 50, summary.tests, 7)) << session.screen();
    // Only Tests is graded, so the category average must equal the Tests average beside it.
    EXPECT_TRUE(session.shows(5, 5, summary.tests, 7)) << "the category average";
    for (int column : {25, 40, 65}) EXPECT_TRUE(session.shows(5, column, "N/A", 7)) << column;
    // The nine rows below Reading hold no grades. An average is five wide from column 5, which
    // puts a right-aligned N/A at column 7.
    for (int row = 7; row <= 23; row += 2) EXPECT_TRUE(session.shows(row, 7, "N/A", 7)) << row;
    session.key("Escape");
    // The list must come back with the cursor on the student just shown, not on the first one.
    ASSERT_TRUE(session.waitUntil([&] { return highlightedCell(session, 3, reportStudentPlace) == summary.student; }))
        << session.screen();
  }
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F4 - Grades by Student")) << session.screen();

  // F4: Adams's Tests of Reading over both pages, then Smith's.
  session.key("F4");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Grades for Adams, Amy")) << session.screen();
  // The title read after F1, "Tests  - Reading", confirms that cell 4 was the right one.
  ASSERT_NO_FATAL_FAILURE(selectCell(session, 50, categoryCellPlace, 4));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Item selected = ")) << session.screen();
  EXPECT_TRUE(session.shows(4, 17, "Tests  - Reading", 7)) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "12/01/26  80.00", 7));
  EXPECT_TRUE(session.shows(5, 20, "12/02/26  90.00", 7));
  // An item never dated shows X's for its date, and its N/A ends in the same column as a grade
  // would.
  EXPECT_TRUE(session.shows(5, 40, "XX/XX/XX   N/A", 7));
  session.key("F7");
  // Only the second page is expected to offer F8, so this wait keeps the next checks from reading
  // the first page.
  ASSERT_TRUE(session.waitForText("F8 - Previous Page")) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "XX/XX/XX   N/A", 7));
  EXPECT_NE(session.row(3).find("Grades for Adams, Amy"), std::string::npos);
  const std::string listHelp = "ESC to return              Cursor keys and F1 to select";
  // One ESC leaves the second page for the category screen, without passing through the first
  // page.
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(25, 1, listHelp, 4); })) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy", 0, 7); })) << session.screen();
  // Position 3 in the list is Smith, who is slot 1 in the roster.
  ASSERT_NO_FATAL_FAILURE(selectCell(session, 3, reportStudentPlace, 3));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Grades for Smith, John")) << session.screen();
  ASSERT_NO_FATAL_FAILURE(selectCell(session, 50, categoryCellPlace, 4));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Item selected = ")) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "12/01/26  70.00", 7)) << session.screen();
  // The item is dated but Smith has no grade in it: the date stays and only the grade reads N/A.
  EXPECT_TRUE(session.shows(5, 20, "12/02/26   N/A", 7));

  // Back out: page, category screen, student list, reports menu, grade menu, main menu.
  struct Back {
    const char* to;
    std::function<bool()> shown;
  };
  // The entries stand in the order the ESC presses meet the screens. Each screen is awaited before
  // the next press, so a skipped or repeated screen fails under its own name.
  for (const Back& back : {
           // The item page carries the student's title as well, so the help line is what tells the
           // category screen from it.
           Back{"the category screen",
                [&] { return session.shows(25, 1, listHelp, 4) && session.shows(3, 28, "Grades for Smith, John", 3); }},
           Back{"the student list",
                [&] { return session.shows(3, 33, "Grade Records", 3) && session.shows(7, 1, "Smith, John", 0, 7); }},
           Back{"the reports menu",
                [&] { return session.shows(6, 15, "F1 - Summary Report by Category (all students)", 3); }},
           Back{"the grade menu", [&] { return onGradeMenu(session); }},
           Back{"the main menu", [&] { return onMainMenu(session); }},
       }) {
    session.key("Escape");
    ASSERT_TRUE(session.waitUntil(back.shown)) << back.to << "\n" << session.screen();
  }
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  // The items were read before the first report was opened, so any write by a report would show
  // here.
  EXPECT_EQ(data.read("grades.dat"), items) << "the reports only read";
}

}  // namespace
}  // namespace tw::e2e
