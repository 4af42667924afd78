// kelo1 in a real terminal, reached from kelo's main menu with F3: a category
// named, an item dated, three grades typed and saved, then back to kelo.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/data_files.h"
#include "tests/e2e/screen_steps.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// Two names of 15 characters and a last field of 8.
constexpr size_t kIndexLength = 38;
constexpr size_t kItemLength = 271;

TEST(GradesEndToEnd, FromTheMainMenuNameACategoryDateAnItemAndSaveThreeGrades) {
  DataFolder data;
  data.write("setup.kel", setupFileHolding("Tally1"));
  // The grid lists Adams, Moss, Zane, while the file keeps the slots in this order; the grades
  // typed below tell the two orders apart.
  data.write("roster.dat", rosterFile({"Zane, Al", "Adams, Bo", "Moss, Cy"}));
  data.write("grades.idx", gradeIndexFile());
  const std::string items = gradeItemFile();
  data.write("grades.dat", items);

  TmuxSession session(data.path(), "kelo");
  ASSERT_NO_FATAL_FAILURE(signIn(session, "Tally1"));

  session.key("F3");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 29, "F1 - Enter / Display Grade Data", 3); }))
      << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 1, "Category One ", 0, 7); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Enter new category name:")) << session.screen();
  session.text("Reading");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("Changing Category One  to Reading")) << session.screen();
  // The new name is only proposed until this second F1 confirms it.
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 1, "Reading ", 0, 7); })) << session.screen();

  // F1 acts on the cell under the cursor: on the category name it renames, on Homework beside it
  // it opens the items.
  session.key("Right");
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Homework  - Reading")) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("The date for this item is not set.")) << session.screen();
  // Typed without the leading zero on purpose of the check below: screen and file must both hold
  // 09/15/26.
  session.text("9/15/26");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("Enter the test weight")) << session.screen();
  session.text("2");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("Enter a comment")) << session.screen();
  session.text("Spelling list");
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("Changing XX/XX/XX to 09/15/26")) << session.screen();
  session.key("F1");
  // The dashes of an ungraded slot, highlighted in the first student's place, show that the grid
  // is ready for typing.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 30, "-----", 0, 7); })) << session.screen();
  EXPECT_TRUE(session.shows(5, 1, "Adams, Bo", 7));
  EXPECT_TRUE(session.shows(23, 1, "Spelling list", 6));

  // Right moves on to the next student by name, so Adams gets 90, Moss 85 and Zane 77.
  for (const char* grade : {"90", "85", "77"}) {
    session.text(grade);
    session.key("Right");
  }
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(6, 30, "77", 7); })) << session.screen();
  session.key("F1");
  // F1 saves and returns to the category screen; the files are read only once that screen is back.
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(5, 20, "Homework ", 0, 7); })) << session.screen();

  std::string record = data.read("grades.dat").substr(0, kItemLength);
  std::string slots = "77   90   85   ";  // roster slots 1 Zane, 2 Adams, 3 Moss
  // Three typed slots and 33 untouched ones make the 180 characters of grades.
  for (int slot = 4; slot <= 36; ++slot) slots += "-----";
  EXPECT_EQ(record, "09/15/26" + slots + padded("Spelling list", 80) + "2  ");
  // Every record after the first must be byte for byte as it was.
  EXPECT_EQ(data.read("grades.dat").substr(kItemLength), items.substr(kItemLength));
  EXPECT_EQ(data.read("grades.idx").substr(0, kIndexLength),
            padded("Reading", 15) + padded("Homework", 15) + padded(" 1", 8));

  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(7, 29, "F2 - Display Grade Reports", 3); }))
      << session.screen();
  session.key("Escape");
  // kelo goes straight to its main menu here, with no password asked again.
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << "back on kelo's main menu\n" << session.screen();
}

}  // namespace
}  // namespace tw::e2e
