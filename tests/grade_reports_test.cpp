// The grade reports as the teacher meets them: the reports menu, the summary
// by category, the report on one category, the student summary and the item
// pages of one student, on grade files written through the record modules.
#include "grades/reports.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"
#include "tests/support/screen_places.h"

namespace tw {
namespace {

using namespace test;

// Added out of name order; sorted they are 1 Adams (slot 4), 2 Baker (slot 2),
// 3 Cole (slot 5), 4 Diaz (slot 1), 5 Evans (slot 3).
const std::vector<std::string> kFive{"Diaz, Dan", "Baker, Bea", "Evans, Eve", "Adams, Al", "Cole, Cy"};

constexpr int kTests = 3;  // the third subcategory of every category

// A screen row as it should read: the texts at their columns, blanks between,
// trailing blanks dropped.
std::string rowOf(const std::vector<std::pair<int, std::string>>& texts) {
  // Columns count from 1, as on the screen, hence the column - 1. Texts are laid down in the order
  // given, so a later one overwrites an earlier one where they overlap, and one that runs past
  // column 80 makes the row longer than the screen instead of being cut.
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) row.replace(static_cast<size_t>(column - 1), text.size(), text);
  return withoutTrailingBlanks(row);
}

// The slot is the student's place in the roster file, not their place in name order, and the text
// goes to the record as written, so "     " and "-----" can be told apart.
struct Grade {
  int slot;
  std::string text;
};

// A test sets up the roster and grade files, queues keys on term, calls run() and then looks at
// the screen left behind. Each run() opens the reports menu anew, so a second script in the same
// test has to start from the menu again, while the files and the roster table carry over from one
// run to the next.
class GradeReports : public ::testing::Test, protected ScreenBench {
 protected:
  // Tests that loop over cases also call this by hand, to put both grade files and the one-student
  // roster back before the next case. It does not touch the terminal.
  void SetUp() override {
    folder.write(kGradeIndexFile, initialContents(dataFiles()[2], 2026));
    folder.write(kGradeItemFile, initialContents(dataFiles()[3], 2026));
    useStudents({"Lee, Ann"});
  }
  // The order of the names gives the slots: the first name takes slot 1. An ASSERT that fails in
  // this or the other helpers leaves the helper but not the test that called it, so the test goes
  // on with whatever was set up by then.
  void useStudents(const std::vector<std::string>& names) {
    writeRoster(folder, studentsNamed(names));
    std::optional<RosterFile> roster = RosterFile::open(p.fs);
    ASSERT_TRUE(roster);
    // Starts from an empty table, since a test may already have loaded the default student.
    table = RosterTable{};
    ASSERT_FALSE(loadRosterTable(*roster, table));
  }
  // All the names are written together, so the current ones are loaded first and just the one for
  // c, counted from 1, is replaced.
  void nameCategory(int c, const std::string& name) {
    GradeIndexTable index;
    ASSERT_FALSE(loadGradeIndex(p.fs, index));
    std::array<std::string, kCategories> names = index.categoryNames;
    names[static_cast<size_t>(c - 1)] = name;
    ASSERT_FALSE(writeCategoryNames(p.fs, names));
  }
  // Item k of (c, s) dated, with its weight text and the grades given.
  void gradeItem(int c, int s, int k, const std::string& weight, const std::vector<Grade>& grades,
                 const std::string& date = "12/01/26") {
    std::optional<GradeItemFile> file = GradeItemFile::open(p.fs);
    ASSERT_TRUE(file);
    int record = gradeItemRecordNumber(c, s, k);
    GradeItemRecord item;
    // The record is read before it is changed, so slots not listed in grades keep what they held.
    // In a fresh file that is no grade, which the reports show as N/A.
    ASSERT_FALSE(file->read(record, item));
    item.itemDate = date;
    item.weight = weight;
    for (const Grade& grade : grades) ASSERT_TRUE(item.setGrade(grade.slot, grade.text));
    ASSERT_FALSE(file->write(record, item));
  }
  // Enters the reports menu as the grade menu does (kelo1's keys bound at
  // start-up) and runs until it waits for a key the script does not have, or
  // returns to the grade menu.
  void run() {
    term.bindStandardKeys(/*withF5=*/false);
    GradeSession session{p, table};
    // Setting up the files may have made changing calls of its own, so the count restarts just
    // before the menu opens. A refusal set with refuseOpen() outlasts this reset; the test on
    // damaged files depends on that.
    faulty.reset();
    // False means the script ran out while the menu or one of its reports was waiting for a key;
    // true means reportsMenu() itself came back. The session lives for this one call, so no
    // highlighted place is carried into the next run.
    returned = runUntilIdle([&] { reportsMenu(session); });
    EXPECT_EQ(faulty.changingCalls(), 0) << "reports only read";
  }
  bool highlighted(int row, int column) const { return isHighlighted(term, {row, column}); }
  // The student lists from row 6, two to a row.
  int highlightedStudent(int count) const { return highlightedOf(term, twoColumnPlaces(count, 6)); }

  // Handed to each session by reference, so the order the menu gives it can be checked after
  // run().
  RosterTable table;
  bool returned = false;
};

// The reports menu ---------------------------------------------------------

TEST_F(GradeReports, TheMenuSortsTheRosterAndIgnoresKeysItDoesNotUse) {
  useStudents(kFive);
  term.type("r").type("x").function(5);
  run();
  EXPECT_FALSE(returned);
  // Nothing left in the queue shows that the three keys were read and dropped, not that the menu
  // stopped before reaching them.
  EXPECT_EQ(term.keysLeft(), 0u);
  EXPECT_TRUE(term.shows(3, 33, "Grade Records", 3)) << term.dump();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
  EXPECT_TRUE(term.shows(6, 15, "F1 - Summary Report by Category (all students)", 3));
  EXPECT_TRUE(term.shows(7, 15, "F2 - Summary Report by One Category (all students)", 3));
  EXPECT_TRUE(term.shows(8, 15, "F3 - Summary Report by Student", 3));
  EXPECT_TRUE(term.shows(9, 15, "F4 - Grades by Student, Category & Subcategory", 3));
  // Adams was added fourth and Evans third. The slot has to travel with the name when the table is
  // sorted, because the grades in a record are found by slot.
  EXPECT_EQ(table.entry(1).slot, 4);
  EXPECT_EQ(table.entry(5).slot, 3);

  term.esc();
  run();
  EXPECT_TRUE(returned);
}

TEST_F(GradeReports, EachReportComesBackToTheMenuWithF1BoundAgain) {
  for (int f : {1, 2, 3, 4}) {
    term.function(f);
    run();
    EXPECT_TRUE(term.shows(3, 33, "Grade Records", 3)) << "F" << f << "\n" << term.dump();
    // The title on row 3 is the same on the menu, so it takes the missing F1 line on row 6 to
    // prove that the menu has been left.
    EXPECT_EQ(term.line(6).find("F1 - Summary"), std::string::npos) << "F" << f << ": the report is on show";
    // The new run begins at the menu, so the report is opened a second time before ESC leaves it.
    term.function(f).esc();
    run();
    EXPECT_FALSE(returned);
    EXPECT_TRUE(term.shows(6, 15, "F1 - Summary Report by Category (all students)", 3)) << "F" << f;
    // The lists and reports behind F2 to F4 run with F1 unbound, as other tests here check, so the
    // way back has to restore the binding or the menu would be left without it.
    EXPECT_EQ(term.bindingsWhenIdle().byKey[1], "R") << "F" << f;
  }
}

TEST_F(GradeReports, AReportThatCannotReadTheGradeFilesSaysWhyOnTheMenu) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string said;
  };
  // The damage is kept as a function and not done here, because SetUp() runs at the start of each
  // case and would undo it. Records 1-40 in the last message are the four subcategories of the ten
  // categories.
  const Case cases[] = {
      {"grades.dat of mode 000", [&] { faulty.refuseOpen(kGradeItemFile); },
       "Not shown. Cannot open grades.dat: Permission denied."},
      {"grades.idx of mode 000", [&] { faulty.refuseOpen(kGradeIndexFile); },
       "Not shown. Cannot open grades.idx: Permission denied."},
      {"grades.idx cut short", [&] { folder.write(kGradeIndexFile, ""); },
       "Not shown. Cannot read grades.idx: records 1-40 are outside the file."},
  };
  for (const Case& c : cases) {
    // Rewrites the files so that one case's damage does not reach the next. It has to come before
    // damage(), as it writes the same files.
    SetUp();
    c.damage();
    for (int f : {1, 2, 3, 4}) {
      term.function(f);
      run();
      EXPECT_TRUE(term.shows(6, 15, "F1 - Summary Report by Category (all students)", 3)) << c.what << "\n"
                                                                                          << term.dump();
      EXPECT_TRUE(term.shows(11, 1, c.said, colour::Brown)) << c.what << ", F" << f << "\n" << term.dump();
      // shows() checks the text and its colour at one place; comparing the whole row also proves
      // that nothing follows the message.
      EXPECT_EQ(term.line(11), c.said) << c.what;
      // The message goes at the next key; the menu stays.
      term.function(f).type("x");
      run();
      EXPECT_EQ(term.line(11), "") << c.what << ", F" << f;
      EXPECT_TRUE(term.shows(9, 15, "F4 - Grades by Student, Category & Subcategory", 3)) << c.what;
    }
    faulty.refuseOpen("");
  }
}

// One index record pointing past the end of grades.dat: the reports show
// every figure they can read, mark the others "???" and say why on row 24.
TEST_F(GradeReports, AnIndexRecordPastTheEndMarksItsFiguresAndTheReportsShowTheRest) {
  nameCategory(1, "Reading");
  nameCategory(2, "Science");
  gradeItem(1, 1, 1, "1", {{1, "70"}});
  gradeItem(2, kTests, 1, "1", {{1, "80"}});
  // The record is changed as raw text, since the point is a value the modules would not write.
  // Records count from 1, hence the - 1, and the new field is exactly 8 characters wide, so no
  // later record moves. The grade file has 10 x 4 x 144 = 5760 items, which puts 5990 past its
  // end, and the 144 items from there run to 5990 + 143 = 6133.
  std::string index = folder.read(kGradeIndexFile);
  index.replace(kGradeIndexRecordLength * (gradeIndexRecordNumber(1, kTests) - 1) + 30, 8, fitToWidth("5990", 8));
  folder.write(kGradeIndexFile, index);
  const std::string why = "???: Cannot read grades.dat: records 5990-6133 are outside the file.";

  term.function(1);
  run();
  EXPECT_EQ(term.line(6), rowOf({{1, "Reading"}, {24, "  ???"}})) << term.dump();
  EXPECT_EQ(term.line(7), rowOf({{1, "Science"}, {24, " 80.0"}, {36, "     1"}}));
  EXPECT_EQ(term.line(8), rowOf({{1, "Category Three"}, {24, "  N/A"}, {36, "     0"}}));
  EXPECT_TRUE(term.shows(24, 1, why, colour::Brown)) << term.dump();

  term.function(2).function(1);
  run();
  EXPECT_TRUE(term.shows(8, 25, " 70.0", 7)) << term.dump();
  EXPECT_TRUE(term.shows(8, 40, "Based on     1 grades", 6));
  // The whole row is compared to show that "Based on ... grades" is left out when the count is not
  // known.
  EXPECT_EQ(term.line(10), rowOf({{1, "Tests"}, {25, "  ???"}}));
  EXPECT_TRUE(term.shows(13, 30, "  ???", 7));
  EXPECT_TRUE(term.shows(24, 1, why, colour::Brown));

  term.function(3).function(1);
  run();
  // Row 5 is category 1 and row 7 is category 2. The unread Tests marks its own cell at column 50
  // and the category average at column 5, while Homework still shows 70.0.
  EXPECT_EQ(term.line(5), rowOf({{5, "  ???"}, {23, " 70.0"}, {40, "N/A"}, {50, "  ???"}, {65, "N/A"}})) << term.dump();
  EXPECT_EQ(term.line(7), rowOf({{5, " 80.0"}, {25, "N/A"}, {40, "N/A"}, {50, " 80.0"}, {65, "N/A"}}));
  EXPECT_TRUE(term.shows(24, 1, why, colour::Brown));

  // F4: the unread subcategory says why on its category screen; the others open.
  auto toTestsOfReading = [&] { term.function(4).function(1).right().right().right().function(1); };
  // F4, then F1 on the first student, then three cells to the right from the category name:
  // Homework, Projects, Tests.
  toTestsOfReading();
  run();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return              Cursor keys and F1 to select", 4)) << term.dump();
  EXPECT_TRUE(highlighted(5, 40));
  EXPECT_EQ(term.line(24), "Cannot read grades.dat: records 5990-6133 are outside the file.");
  toTestsOfReading();
  // Two cells back from Tests is Homework. The failed choice must leave the category screen usable
  // for this to work.
  term.left().left().function(1);
  run();
  EXPECT_TRUE(term.shows(4, 17, "Homework  - Reading ", 7)) << term.dump();
  EXPECT_TRUE(term.shows(5, 1, "12/01/26  70.00", 7));
}

// F1: the summary by category ------------------------------------------------

TEST_F(GradeReports, RightAfterAResetEveryCategoryShowsNoGrades) {
  term.function(1);
  run();
  EXPECT_TRUE(term.shows(3, 33, "Grade Records", 3)) << term.dump();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
  EXPECT_TRUE(term.shows(5, 1, "Category", 6));
  EXPECT_TRUE(term.shows(5, 20, "Average Grade", 6));
  EXPECT_TRUE(term.shows(5, 35, "# grades", 6));
  for (int c = 1; c <= kCategories; ++c) {
    std::string name = fitToWidth(initialCategoryName(c), 15);
    EXPECT_TRUE(term.shows(5 + c, 1, name, 7)) << c;
    EXPECT_TRUE(term.shows(5 + c, 24, "  N/A", 7)) << c;
    EXPECT_TRUE(term.shows(5 + c, 36, "     0", 7)) << c;
    // The three checks above look at text and colour; this one makes sure the rest of the row is
    // blank.
    EXPECT_EQ(term.line(5 + c), rowOf({{1, name}, {24, "  N/A"}, {36, "     0"}})) << c;
  }
}

TEST_F(GradeReports, TheSummaryByCategoryShowsTheWeightedAverages) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Grade>> weightsAndGrades;  // items 1, 2, ... of Tests
    const char* average;
    const char* count;
  };
  // The average is the sum of grade x weight over the sum of the weights: (80 x 1 + 90 x 3) / 4 =
  // 87.5 in the first case. A blank grade enters as 0 and is counted, (80 + 0) / 2 = 40.0, while
  // "-----" stays out of the sum, the weights and the count.
  const Case cases[] = {
      {"weights 1 and 3", {{"1", {1, "80"}}, {"3", {1, "90"}}}, " 87.5", "     2"},
      {"weights 1 and 1", {{"1", {1, "80"}}, {"1", {1, "90"}}}, " 85.0", "     2"},
      {"a weight that reads as 0", {{"1", {1, "80"}}, {"x", {1, "90"}}}, " 40.0", "     2"},
      {"a blank slot is a grade of 0", {{"1", {1, "80"}}, {"1", {1, "     "}}}, " 40.0", "     2"},
      {"no grade adds nothing", {{"1", {1, "80"}}, {"9", {1, "-----"}}}, " 80.0", "     1"},
      {"slots past the last student are not counted", {{"1", {1, "80"}}, {"1", {2, "10"}}}, " 80.0", "     1"},
  };
  for (const Case& c : cases) {
    // gradeItem() keeps what a record already holds, so without a fresh file the grades of the
    // last case would add to this one.
    SetUp();
    // Needed for figures to appear at all: the summary shows N/A and 0 for a category that keeps
    // its initial name, whatever grades it has.
    nameCategory(1, "Reading");
    int k = 0;
    for (const auto& [weight, grade] : c.weightsAndGrades) gradeItem(1, kTests, ++k, weight, {grade});
    term.function(1);
    run();
    EXPECT_EQ(term.line(6), rowOf({{1, "Reading"}, {24, c.average}, {36, c.count}})) << c.what << "\n" << term.dump();
  }
}

TEST_F(GradeReports, TheCategoryTotalsRunOverItsFourSubcategoriesAndEveryStudent) {
  useStudents(kFive);
  nameCategory(2, "Science");
  // Each of the four subcategories but Tests gets grades, for different slots, so a subcategory or
  // a student left out of the loop would change the average or the count of 4.
  gradeItem(2, 1, 1, "1", {{1, "70"}, {5, "90"}});
  gradeItem(2, 2, 144, "2", {{3, "100"}});  // the last item counts, dated or not
  // XX/XX/XX is what an item without a date shows, and its grade of 60 is still part of the total.
  gradeItem(2, 4, 7, "1", {{2, "60"}}, "XX/XX/XX");
  term.function(1);
  run();
  // (70 + 90 + 200 + 60) / (4 + 1)
  EXPECT_EQ(term.line(7), rowOf({{1, "Science"}, {24, " 84.0"}, {36, "     4"}})) << term.dump();
}

// The summary by category keeps one running single-precision total over the
// four subcategories, while the report on one category adds up the four
// subcategories' totals. Here (76.27 + 94.80) + 97.88 comes to 89.6500015 over
// 3 and shows 89.7; 76.27 + (94.80 + 97.88) to 89.6499939 and shows 89.6.
TEST_F(GradeReports, TheSummaryByCategoryRunsOneTotalOverTheFourSubcategories) {
  nameCategory(1, "Reading");
  // The three grades add up to 268.95, and a third of that is 89.65, just halfway between two
  // figures of one decimal. The last bits of the total therefore decide what is shown, so adding
  // in another order or in double precision can change either result. Two grades in Projects after
  // one in Homework are what make the two orders differ.
  gradeItem(1, 1, 1, "1", {{1, "76.27"}});
  gradeItem(1, 2, 1, "1", {{1, "94.80"}});
  gradeItem(1, 2, 2, "1", {{1, "97.88"}});
  term.function(1);
  run();
  EXPECT_EQ(term.line(6), rowOf({{1, "Reading"}, {24, " 89.7"}, {36, "     3"}})) << term.dump();

  term.function(2).function(1);
  run();
  EXPECT_TRUE(term.shows(13, 30, " 89.6", 7)) << term.dump();
}

TEST_F(GradeReports, ACategoryStillNamedCatShowsNoGradesInTheSummaryButItsAveragesInItsOwnReport) {
  // nameCategory() is left out on purpose here: category 2 has two grades but still its initial
  // name.
  gradeItem(2, kTests, 1, "1", {{1, "80"}});
  gradeItem(2, kTests, 2, "3", {{1, "90"}});
  term.function(1);
  run();
  EXPECT_EQ(term.line(7), rowOf({{1, "Category Two"}, {24, "  N/A"}, {36, "     0"}}));

  term.function(2).down().function(1);
  run();
  EXPECT_TRUE(term.shows(5, 1, "Category selected - ", 6)) << term.dump();
  EXPECT_TRUE(term.shows(5, 21, "Category Two ", 7));
  // Tests is the third of the rows 8 to 11. The average is (80 + 3 x 90) / 4, so the name that
  // kept the category out of the summary makes no difference here.
  EXPECT_TRUE(term.shows(10, 25, " 87.5", 7));
  EXPECT_TRUE(term.shows(13, 30, " 87.5", 7));
}

// F2: one category ------------------------------------------------------------

TEST_F(GradeReports, OneCategoryWithGradesOnlyUnderTests) {
  nameCategory(3, "Reading");
  gradeItem(3, kTests, 1, "1", {{1, "80"}});
  gradeItem(3, kTests, 2, "3", {{1, "90"}});
  term.function(2).down().down().function(1);
  run();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4)) << term.dump();
  // The whole row must match, which proves that the longer help line of the category list has been
  // cleared.
  EXPECT_EQ(term.line(25), "ESC to return");
  EXPECT_TRUE(term.shows(5, 1, "Category selected - ", 6));
  EXPECT_TRUE(term.shows(5, 21, "Reading ", 7));
  struct Row {
    int row;
    const char* name;
    const char* average;
    const char* count;
  };
  // The counts are five wide here, against six in the summary by category. The average of the one
  // subcategory with grades is also that of the category, as the others add nothing to the totals.
  for (const Row& r : {Row{8, "Homework       ", "  N/A", "    0"}, Row{9, "Projects       ", "  N/A", "    0"},
                       Row{10, "Tests          ", " 87.5", "    2"}, Row{11, "Miscellaneous  ", "  N/A", "    0"}}) {
    EXPECT_TRUE(term.shows(r.row, 1, r.name, 7)) << r.row;
    EXPECT_TRUE(term.shows(r.row, 25, r.average, 7)) << r.row;
    EXPECT_TRUE(term.shows(r.row, 40, std::string("Based on ") + r.count + " grades", 6)) << r.row;
  }
  EXPECT_TRUE(term.shows(13, 1, "Average grade for category = ", 6));
  EXPECT_TRUE(term.shows(13, 30, " 87.5", 7));
  EXPECT_EQ(term.bindingsWhenIdle().byKey[1], std::nullopt) << "F1 stays unbound until the list is left";
}

TEST_F(GradeReports, TheCategoryAverageComesFromTheSummedTotals) {
  gradeItem(1, 1, 1, "1", {{1, "100"}});
  gradeItem(1, 1, 2, "1", {{1, "100"}});
  gradeItem(1, 1, 3, "1", {{1, "100"}});
  // Three grades against one make the two ways of averaging differ: the totals give 360 / 4 =
  // 90.0, the mean of the two averages would be 80.0.
  gradeItem(1, 4, 1, "1", {{1, "60"}});
  term.function(2).function(1);
  run();
  EXPECT_TRUE(term.shows(8, 25, "100.0", 7)) << term.dump();
  EXPECT_TRUE(term.shows(11, 25, " 60.0", 7));
  EXPECT_TRUE(term.shows(13, 30, " 90.0", 7)) << "(300 + 60) / 4, not the mean of 100 and 60";
}

TEST_F(GradeReports, TheCategoryListWrapsAndRemembersTheCategory) {
  // One renamed category among the initial names shows that the list takes its names from the
  // index file.
  nameCategory(4, "Spelling");
  term.function(2);
  run();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return      Cursor and F1 to select", 4)) << term.dump();
  for (int c = 1; c <= kCategories; ++c) {
    std::string text = c == 4 ? "Spelling " : std::string(initialCategoryName(c)) + " ";
    EXPECT_EQ(term.text(4 + c, 33, static_cast<int>(text.size())), text) << c;
  }
  EXPECT_TRUE(highlighted(5, 33));
  EXPECT_EQ(term.bindingsWhenIdle().byKey[1], std::nullopt);

  struct Case {
    const char* keys;
    int highlightedRow;
  };
  // The ten categories stand on rows 5 to 14 in one column, so Left moves like Up and Right like
  // Down: Left twice from row 5 goes to 14 and then 13.
  for (const Case& c :
       {Case{"Up", 14}, Case{"Up Down", 5}, Case{"Left Left", 13}, Case{"Up Right", 5}, Case{"Down Down Down", 8}}) {
    term.function(2).keys(c.keys);
    run();
    // Looking at all ten rows also catches an old highlight that was not taken away after a move.
    for (int row = 5; row <= 14; ++row) EXPECT_EQ(highlighted(row, 33), row == c.highlightedRow) << row;
  }

  // F1, then ESC from the report: the list again, on the same category.
  term.function(2).down().down().down().function(1).esc();
  run();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return      Cursor and F1 to select", 4)) << term.dump();
  EXPECT_TRUE(highlighted(8, 33));
  // 0, 7 are the colours of the highlighted entry, black on light grey; the other entries are
  // checked with 7 alone.
  EXPECT_TRUE(term.shows(8, 33, "Spelling ", 0, 7));
  EXPECT_FALSE(highlighted(5, 33));
}

// The student lists of F3 and F4 ------------------------------------------------

TEST_F(GradeReports, TheStudentListsShowTheStudentsInNameOrderWithTheirHelpLines) {
  useStudents(kFive);
  term.function(3);
  run();
  EXPECT_TRUE(term.shows(3, 33, "Grade Records", 3)) << term.dump();
  // The first text and the gap take 13 + 11 = 24 characters, so the second starts in column 25.
  // Reading the row as one piece checks the blanks between them, which the two coloured checks
  // below do not.
  EXPECT_EQ(
      term.text(25, 1, 74),
      fitToWidth("ESC to return" + std::string(11, ' ') + "Cursor keys to select          F1 - Display Info", 74));
  EXPECT_TRUE(term.shows(25, 1, "ESC to return", 4));
  EXPECT_TRUE(term.shows(25, 25, "Cursor keys to select          F1 - Display Info", 4));
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al ", 0, 7));
  EXPECT_TRUE(term.shows(6, 40, "Baker, Bea ", 7));
  EXPECT_TRUE(term.shows(7, 1, "Cole, Cy ", 7));
  EXPECT_TRUE(term.shows(7, 40, "Diaz, Dan ", 7));
  EXPECT_TRUE(term.shows(8, 1, "Evans, Eve ", 7));
  EXPECT_EQ(term.bindingsWhenIdle().byKey[1], std::nullopt);

  term.function(4);
  run();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return              Cursor keys and F1 to select", 4)) << term.dump();
  EXPECT_TRUE(term.shows(6, 1, "Adams, Al ", 0, 7));
}

TEST_F(GradeReports, TheStudentListMovesAndWraps) {
  useStudents(kFive);
  struct Case {
    const char* keys;
    int highlighted;
  };
  // Right and Left move by 1, Down and Up by 2. Past the end the list goes to student 1 whatever
  // the overshoot: Down from 4 and Down from 5 both give 1. Before the start the count is added:
  // Up from 1 gives 1 - 2 + 5 = 4, and Up from 2 gives 5.
  for (const Case& c :
       {Case{"Right Right Right Down", 1}, Case{"Right Right Right Right Down", 1}, Case{"Up", 4}, Case{"Right Up", 5},
        Case{"Right Right Right Right Right", 1}, Case{"Left", 5}, Case{"Down Down", 5}, Case{"Right Down Up", 2}}) {
    term.function(3).keys(c.keys);
    run();
    EXPECT_EQ(highlightedStudent(5), c.highlighted) << c.keys << "\n" << term.dump();
  }
}

TEST_F(GradeReports, WithOneStudentTheCursorKeysStayOnThatStudent) {
  for (int f : {3, 4}) {
    // Adding the count is not enough for a list of one: Up would give 1 - 2 + 1 = 0, which is no
    // student. The highlight has to stay on 1 after each of these keys.
    term.function(f).up().down().left().right().up();
    run();
    EXPECT_TRUE(term.shows(6, 1, "Lee, Ann ", 0, 7)) << term.dump();
    EXPECT_EQ(term.line(6), "Lee, Ann");
  }
}

TEST_F(GradeReports, WithNoStudentsTheListIsEmptyKeysDoNothingAndEscLeaves) {
  useStudents({});
  for (int f : {3, 4}) {
    term.function(f).up().down().left().right().function(1).function(1);
    run();
    EXPECT_EQ(term.keysLeft(), 0u);
    EXPECT_TRUE(term.shows(3, 33, "Grade Records", 3)) << "still the student list\n" << term.dump();
    // The title is also on the menu, so the blank rows are what tell the empty list from it; they
    // would hold the menu's lines otherwise.
    for (int row = 4; row <= 23; ++row) EXPECT_EQ(term.line(row), "") << row;
    term.function(f).up().down().left().right().function(1).esc();
    run();
    EXPECT_TRUE(term.shows(6, 15, "F1 - Summary Report by Category (all students)", 3));
  }
}

// F3: the summary by student --------------------------------------------------

TEST_F(GradeReports, TheStudentSummaryShowsTheChosenStudentsAverages) {
  useStudents(kFive);
  // Adams, first in name order, is roster slot 4; Diaz (slot 1) has other grades.
  gradeItem(1, kTests, 1, "1", {{4, "80"}, {1, "20"}});
  // Slot 4 averages (80 + 3 x 90) / 4 = 87.5 and slot 1 has 20 alone. A report that took the place
  // in the list for the slot would show Diaz's 20.0 under Adams.
  gradeItem(1, kTests, 2, "3", {{4, "90"}, {1, "-----"}});
  term.function(3).function(1);
  run();
  std::string title = "Grade Averages for Adams, Al ";
  // The blank after the name is part of the title and counts when it is centred: 29 characters
  // give (80 - 29) / 2 = 25, rounded down.
  EXPECT_TRUE(term.shows(3, (80 - static_cast<int>(title.size())) / 2, title, 3)) << term.dump();
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", 2));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", 7));
  EXPECT_EQ(term.line(25), "ESC to return");
  // Category 1: names on row 4 (Miscellaneous over the end of Tests), averages on row 5.
  EXPECT_TRUE(term.shows(4, 1, "Category One   ", 6));
  EXPECT_TRUE(term.shows(4, 20, "Homework       Projects       Tests     Miscellaneous  ", 6));
  EXPECT_TRUE(term.shows(5, 50, " 87.5", 7));
  EXPECT_TRUE(term.shows(5, 5, " 87.5", 7));
  for (int column : {25, 40, 65}) EXPECT_TRUE(term.shows(5, column, "N/A", 7)) << column;
  // An average is five characters wide and N/A stands under its last three, so the column depends
  // on what is shown: 5 or 7 for the category, 23 or 25, 38 or 40, 50 or 52 and 63 or 65 for the
  // subcategories.
  EXPECT_EQ(term.line(5), rowOf({{5, " 87.5"}, {25, "N/A"}, {40, "N/A"}, {50, " 87.5"}, {65, "N/A"}}));
  for (int c = 2; c <= kCategories; ++c) {
    // Each category takes two rows, names and then averages: category 2 is on rows 6 and 7,
    // category 10 on rows 22 and 23.
    int row = 2 + 2 * c;
    EXPECT_TRUE(term.shows(row, 1, fitToWidth(initialCategoryName(c), 15), 6)) << c;
    EXPECT_TRUE(term.shows(row + 1, 7, "N/A", 7)) << c;
    EXPECT_EQ(term.line(row + 1), rowOf({{7, "N/A"}, {25, "N/A"}, {40, "N/A"}, {52, "N/A"}, {65, "N/A"}})) << c;
  }

  // ESC: the list again, on the same student; another student shows their own grades.
  term.function(3).right().function(1).esc();
  run();
  EXPECT_EQ(highlightedStudent(5), 2) << term.dump();
  // ESC comes back to Baker, the second student, so two more steps to the right are enough to
  // reach the fourth.
  term.function(3).right().function(1).esc().right().right().function(1);  // Diaz, fourth
  run();
  EXPECT_NE(term.text(3).find("Grade Averages for Diaz, Dan "), std::string::npos) << term.dump();
  EXPECT_TRUE(term.shows(5, 50, " 20.0", 7));
}

TEST_F(GradeReports, TheStudentSummaryCoversEveryCategoryWhateverItsName) {
  nameCategory(10, "Art");
  gradeItem(10, 4, 144, "2", {{1, "75"}});
  gradeItem(10, 1, 1, "1", {{1, "100"}});
  // Category 9 keeps its initial name and has one blank grade, so it must show 0.0 and not N/A,
  // both for Projects and for the category. The summary by category would leave such a category
  // without figures.
  gradeItem(9, 2, 5, "1", {{1, "     "}});
  term.function(3).function(1);
  run();
  EXPECT_TRUE(term.shows(22, 1, "Art            ", 6)) << term.dump();
  // (100 + 2 x 75) / (2 + 1) for the category.
  EXPECT_EQ(term.line(23), rowOf({{5, " 83.3"}, {23, "100.0"}, {40, "N/A"}, {52, "N/A"}, {63, " 75.0"}}));
  EXPECT_EQ(term.line(21), rowOf({{5, "  0.0"}, {25, "N/A"}, {38, "  0.0"}, {52, "N/A"}, {65, "N/A"}}));
}

// F4: grades by student, category and subcategory -----------------------------

TEST_F(GradeReports, TheCategoryScreenOfAStudent) {
  useStudents(kFive);
  nameCategory(1, "Reading");
  // This queues keys and no more; the keys for a case are added after it and run() then plays them
  // all from the menu.
  auto toCategoryScreen = [&] { term.function(4).right().function(1); };
  toCategoryScreen();
  run();
  std::string title = "Grades for Baker, Bea ";
  int titleColumn = (80 - static_cast<int>(title.size())) / 2;
  EXPECT_TRUE(term.shows(3, titleColumn, title, 3)) << term.dump();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return              Cursor keys and F1 to select", 4));
  EXPECT_TRUE(term.shows(5, 1, "Reading ", 0, 7));
  EXPECT_TRUE(term.shows(5, 20, "Homework ", 7));
  EXPECT_TRUE(term.shows(14, 50, "Miscellaneous ", 7));
  EXPECT_EQ(term.bindingsWhenIdle().byKey[1], std::nullopt);

  // The moves of data entry's selection screen.
  struct Case {
    const char* keys;
    Position highlighted;
  };
  // The screen is a grid of 10 rows by 5 cells, numbered along the rows, and wraps at both ends.
  // Six steps right from cell 1 reach cell 7, row 6 column 20. Up from cell 2 gives 2 - 5 + 50 =
  // 47, row 14 column 20, and Down from there returns to cell 2, where the student list would go
  // to its first entry.
  for (const Case& c : {Case{"Right Up", {14, 20}}, Case{"Right Up Down", {5, 20}}, Case{"Left", {14, 50}},
                        Case{"Left Right", {5, 1}}, Case{"Right Right Right Right Right Right", {6, 20}}}) {
    toCategoryScreen();
    term.keys(c.keys);
    run();
    EXPECT_TRUE(highlighted(c.highlighted.row, c.highlighted.column)) << c.keys << "\n" << term.dump();
  }

  // F1 on a category cell does nothing.
  toCategoryScreen();
  // The Down between the two F1 keys proves that the first F1 left the category screen running:
  // the highlight ends on row 6.
  term.function(1).down().function(1);
  run();
  EXPECT_TRUE(term.shows(3, titleColumn, title, 3)) << "still the category screen\n" << term.dump();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return              Cursor keys and F1 to select", 4));
  EXPECT_TRUE(highlighted(6, 1));
}

TEST_F(GradeReports, TheItemPagesShowTheStudentsGradeOnEveryItem) {
  useStudents(kFive);
  // Cole, third in name order, is roster slot 5; Evans (slot 3) has other grades.
  gradeItem(1, kTests, 1, "1", {{5, "85"}, {3, "11"}});
  // Items 1, 2, 3 and 4 cover the four forms on the first row: a grade, a blank that shows as
  // 0.00, an item never filled in, and a dated item with no grade for this student.
  gradeItem(1, kTests, 2, "1", {{5, "     "}});
  gradeItem(1, kTests, 4, "1", {{3, "70"}}, "12/02/26");  // dated, but no grade for Cole
  // Items 76 and 77 are the two sides of the page break. Page one holds 19 rows of 4, from row 5
  // to row 23, so item 76 is its last cell, at column 60, and item 77 opens page two.
  gradeItem(1, kTests, 76, "1", {{5, "100"}}, "12/03/26");
  gradeItem(1, kTests, 77, "1", {{5, "7.5"}}, "12/04/26");
  gradeItem(1, kTests, 144, "1", {{5, "92.25"}}, "12/05/26");
  gradeItem(1, 4, 1, "1", {{5, "55"}});  // the next subcategory, not shown
  auto toPageOne = [&] { term.function(4).right().right().function(1).right().right().right().function(1); };
  toPageOne();
  run();
  std::string title = "Grades for Cole, Cy ";
  int titleColumn = (80 - static_cast<int>(title.size())) / 2;
  EXPECT_TRUE(term.shows(3, titleColumn, title, 3)) << term.dump();
  EXPECT_EQ(term.line(25), "ESC to return              F7 - Next Page");
  EXPECT_TRUE(term.shows(25, 1, "ESC to return              F7 - Next Page", 4));
  EXPECT_TRUE(term.shows(4, 1, "Item selected = ", 6));
  EXPECT_TRUE(term.shows(4, 17, "Tests  - Category One ", 7));
  EXPECT_EQ(term.line(5),
            rowOf({{1, "12/01/26  85.00"}, {20, "12/01/26   0.00"}, {40, "XX/XX/XX   N/A"}, {60, "12/02/26   N/A"}}));
  EXPECT_TRUE(term.shows(5, 1, "12/01/26  85.00", 7));
  EXPECT_TRUE(term.shows(23, 60, "12/03/26 100.00", 7));
  EXPECT_TRUE(term.shows(23, 40, "XX/XX/XX   N/A", 7));
  EXPECT_EQ(term.line(24), "");
  EXPECT_EQ(term.bindingsWhenIdle().byKey[1], std::nullopt);

  // Page two holds the remaining 144 - 76 = 68 items in 17 rows, so item 144 is on row 21 at
  // column 60. Row 22 was full on page one, and finding it empty shows that the old page was
  // cleared.
  auto showsPageTwo = [&](const char* what) {
    EXPECT_TRUE(term.shows(3, titleColumn, title, 3)) << what << "\n" << term.dump();
    EXPECT_EQ(term.line(25), "ESC to return              F8 - Previous Page") << what;
    EXPECT_TRUE(term.shows(25, 1, "ESC to return              F8 - Previous Page", 4)) << what;
    EXPECT_TRUE(term.shows(4, 17, "Tests  - Category One ", 7)) << what;
    EXPECT_TRUE(term.shows(5, 1, "12/04/26   7.50", 7)) << what;
    EXPECT_TRUE(term.shows(5, 20, "XX/XX/XX   N/A", 7)) << what;
    EXPECT_TRUE(term.shows(21, 60, "12/05/26  92.25", 7)) << what;
    EXPECT_EQ(term.line(22), "") << what;
  };
  toPageOne();
  term.function(7);
  run();
  showsPageTwo("F7");

  toPageOne();
  // If "f" or the second F7 had turned the page, F8 would not end on page one from page two as
  // expected below.
  term.function(7).type("f").function(7).function(8);  // only F8 turns back
  run();
  EXPECT_TRUE(term.shows(5, 1, "12/01/26  85.00", 7)) << term.dump();
  EXPECT_TRUE(term.shows(4, 17, "Tests  - Category One ", 7));
  EXPECT_EQ(term.line(25), "ESC to return              F7 - Next Page");

  toPageOne();
  term.function(7).function(8).function(7);
  run();
  showsPageTwo("F7, F8, F7");
}

TEST_F(GradeReports, BackFromThePagesAnotherSubcategoryAndAnotherStudent) {
  useStudents(kFive);
  // The same item holds 61 for Baker in slot 2 and 62 for Cole in slot 5, so the figure on the
  // page tells whose grades are shown.
  gradeItem(2, 1, 1, "1", {{2, "61"}, {5, "62"}});
  auto toHomeworkOfOne = [&] { term.function(4).right().function(1).right().function(1); };
  toHomeworkOfOne();
  // A single ESC from page two leaves the item pages altogether; it does not step back through
  // page one.
  term.function(7).esc();
  run();
  // The category screen again, on Homework of category 1.
  EXPECT_TRUE(highlighted(5, 20)) << term.dump();
  EXPECT_TRUE(term.shows(25, 1, "ESC to return              Cursor keys and F1 to select", 4));

  toHomeworkOfOne();
  // One Down from Homework of category 1 reaches Homework of category 2, which works because the
  // screen comes back on the cell that was chosen.
  term.function(7).esc().down().function(1);
  run();
  EXPECT_NE(term.text(3).find("Grades for Baker, Bea "), std::string::npos) << term.dump();
  EXPECT_TRUE(term.shows(4, 17, "Homework  - Category Two ", 7));
  EXPECT_TRUE(term.shows(5, 1, "12/01/26  61.00", 7));

  // Up to the student list (on Baker still), then Cole: the category screen opens on cell 1 again.
  toHomeworkOfOne();
  term.esc().esc();
  run();
  EXPECT_EQ(highlightedStudent(5), 2) << term.dump();
  toHomeworkOfOne();
  term.esc().esc().right().function(1);
  run();
  EXPECT_TRUE(highlighted(5, 1)) << term.dump();
  toHomeworkOfOne();
  // Right and Down lead to Homework of category 2 from cell 1. Had Baker's cell been kept for
  // Cole, the same keys would end on Projects.
  term.esc().esc().right().function(1).right().down().function(1);
  run();
  EXPECT_NE(term.text(3).find("Grades for Cole, Cy "), std::string::npos) << term.dump();
  EXPECT_TRUE(term.shows(4, 17, "Homework  - Category Two ", 7));
  EXPECT_TRUE(term.shows(5, 1, "12/01/26  62.00", 7));
}

}  // namespace
}  // namespace tw
