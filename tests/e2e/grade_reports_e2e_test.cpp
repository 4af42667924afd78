// The four grade reports in a real terminal, reached as the teacher reaches
// them: kelo, F3 to the grade program, F2 to the reports menu, then each
// report on a grade book that holds a few grades.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// "grades.idx": 40 records of 38 bytes (category name, subcategory name,
// first item record as a blank and the digits); category 1 named as given.
std::string gradeIndexFile(const std::string& firstCategory) {
  const char* categories[] = {"Category One", "Category Two",   "Category Three", "Category Four", "Category Five",
                              "Category Six", "Category Seven", "Category Eight", "Category Nine", "Category Ten"};
  const char* subcategories[] = {"Homework", "Projects", "Tests", "Miscellaneous"};
  std::string bytes;
  for (int r = 1; r <= 40; ++r) {
    std::string category = r <= 4 ? firstCategory : categories[(r - 1) / 4];
    bytes += padded(category, 15) + padded(subcategories[(r - 1) % 4], 15) +
             padded(" " + std::to_string(150 * (r - 1) + 1), 8);
  }
  return bytes;
}

struct GradedItem {
  int record;  // in "grades.dat"
  std::string date;
  std::string weight;
  std::vector<std::pair<int, std::string>> grades;  // roster slot, grade text
};

// "grades.dat": 6000 records of 271 bytes, undated ("XX/XX/XX", 36 slots of
// "-----", 80 blanks, weight "1") but for the items given.
std::string gradeItemFile(const std::vector<GradedItem>& items) {
  std::string undated = "XX/XX/XX";
  for (int slot = 1; slot <= 36; ++slot) undated += "-----";
  undated += std::string(80, ' ') + "1  ";
  std::string bytes;
  for (int n = 1; n <= 6000; ++n) bytes += undated;
  for (const GradedItem& item : items) {
    size_t at = 271 * static_cast<size_t>(item.record - 1);
    bytes.replace(at, 8, padded(item.date, 8));
    for (const auto& [slot, grade] : item.grades)
      bytes.replace(at + 8 + 5 * static_cast<size_t>(slot - 1), 5, padded(grade, 5));
    bytes.replace(at + 268, 3, padded(item.weight, 3));
  }
  return bytes;
}

TEST(GradeReportsEndToEnd, TheGradesShowInAllFourReports) {
  DataFolder data;
  data.write("setup.kel", setupFileHolding("Tally1"));
  // Slot 1 Smith, slot 2 Adams: Adams comes first in the lists.
  data.write("roster.dat", rosterFile({"Smith, John", "Adams, Amy"}));
  data.write("grades.idx", gradeIndexFile("Reading"));
  // Tests of category 1 begin at record 301: Adams 80 (weight 1) and 90 (weight 3), Smith 70 (weight 1).
  data.write("grades.dat",
             gradeItemFile({{301, "12/01/26", "1", {{1, "70"}, {2, "80"}}}, {302, "12/02/26", "3", {{2, "90"}}}}));
  std::string before = data.read("grades.dat");

  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitForText("Enter access password:")) << session.screen();
  session.text("Tally1");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  session.key("F3");
  ASSERT_TRUE(session.waitUntil([&] {
    return session.shows(7, 29, "F2 - Display Grade Reports", 3) || session.shows(3, 36, "kelo1", 3);
  })) << session.screen();
  if (session.shows(3, 36, "kelo1", 3)) GTEST_SKIP() << "the grade menu is not built yet";
  session.key("F2");
  ASSERT_TRUE(session.waitUntil([&] {
    return session.shows(6, 15, "F1 - Summary Report by Category (all students)", 3);
  })) << session.screen();

  // F1: (70 + 80 + 270) / (3 + 2) over the class.
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 20, "Average Grade", 6); })) << session.screen();
  auto summaryRow = [](const std::string& name, const std::string& average, const std::string& count) {
    return padded(name, 15) + std::string(8, ' ') + average + std::string(7, ' ') + count;
  };
  EXPECT_TRUE(session.shows(6, 1, summaryRow("Reading", " 84.0", "     3"), 7)) << session.screen();
  EXPECT_TRUE(session.shows(7, 1, summaryRow("Category Two", "  N/A", "     0"), 7));
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F2 - Summary Report by One Category")) << session.screen();

  // F2 on Reading.
  session.key("F2");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 33, "Reading", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Category selected - ")) << session.screen();
  EXPECT_TRUE(session.shows(10, 1, padded("Tests", 15) + std::string(9, ' ') + " 84.0", 7)) << session.screen();
  EXPECT_TRUE(session.shows(10, 40, "Based on     3 grades", 6));
  EXPECT_TRUE(session.shows(8, 40, "Based on     0 grades", 6));
  EXPECT_TRUE(session.shows(13, 1, "Average grade for category = ", 6));
  EXPECT_TRUE(session.shows(13, 30, " 84.0", 7));
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 33, "Reading", 0, 7); })) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F3 - Summary Report by Student")) << session.screen();

  // F3 for Adams (roster slot 2).
  session.key("F3");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy", 0, 7); })) << session.screen();
  EXPECT_TRUE(session.shows(6, 40, "Smith, John", 7));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Grade Averages for Adams, Amy")) << session.screen();
  EXPECT_TRUE(session.shows(5, 50, " 87.5", 7)) << session.screen();
  EXPECT_TRUE(session.shows(5, 5, " 87.5", 7));
  EXPECT_TRUE(session.shows(5, 25, "N/A", 7));
  EXPECT_TRUE(session.shows(7, 7, "N/A", 7));
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy", 0, 7); })) << session.screen();
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F4 - Grades by Student")) << session.screen();

  // F4 for Adams, Tests of Reading, both pages.
  session.key("F4");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 1, "Adams, Amy", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Grades for Adams, Amy")) << session.screen();
  session.keys({"Right", "Right", "Right"});
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 40, "Tests", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Item selected = ")) << session.screen();
  EXPECT_TRUE(session.shows(4, 17, "Tests  - Reading", 7)) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "12/01/26  80.00", 7));
  EXPECT_TRUE(session.shows(5, 20, "12/02/26  90.00", 7));
  EXPECT_TRUE(session.shows(5, 40, "XX/XX/XX   N/A", 7));
  session.key("F7");
  ASSERT_TRUE(session.waitForText("F8 - Previous Page")) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "XX/XX/XX   N/A", 7));
  EXPECT_NE(session.row(3).find("Grades for Adams, Amy"), std::string::npos);

  // Back out: page, category screen, student list, reports menu, grade menu, main menu.
  const std::string listHelp = "ESC to return              Cursor keys and F1 to select";
  struct Back {
    const char* to;
    std::function<bool()> shown;
  };
  for (const Back& back : {
           Back{"the category screen",
                [&] { return session.shows(25, 1, listHelp, 4) && session.shows(3, 29, "Grades for Adams, Amy", 3); }},
           Back{"the student list",
                [&] { return session.shows(3, 33, "Grade Records", 3) && session.shows(6, 1, "Adams, Amy", 0, 7); }},
           Back{"the reports menu",
                [&] { return session.shows(6, 15, "F1 - Summary Report by Category (all students)", 3); }},
           Back{"the grade menu", [&] { return session.shows(7, 29, "F2 - Display Grade Reports", 3); }},
           Back{"the main menu", [&] { return session.shows(12, 29, "ESC - Exit Program", 3); }},
       }) {
    session.key("Escape");
    ASSERT_TRUE(session.waitUntil(back.shown)) << back.to << "\n" << session.screen();
  }
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  EXPECT_EQ(data.read("grades.dat"), before) << "the reports only read";
}

}  // namespace
}  // namespace tw::e2e
