// A class with accented names in a real terminal under a UTF-8 locale: typed
// into kelo2's form as a keyboard sends them (UTF-8 bytes), stored in whole
// characters, listed among their letters by kelo's roster list, and shown in
// the same order, cut in characters, on kelo1's grade grid; a category name
// and a comment with accents go through the grade program's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/accented_names.h"
#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"
#include "tests/e2e/screen_steps.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

using test::kNamesInListOrder;
using test::kTypedNames;

constexpr size_t kSlotLength = 193;

// The names of a two-column student list on rows `firstRow` to `lastRow`: each entry's
// cells from column 1 and from `secondColumn`, `width` cells, without the
// blanks at their ends.
std::vector<std::string> namesShown(const TmuxSession& session, int firstRow, int lastRow, int secondColumn,
                                    int width) {
  const auto cells = session.cells();
  std::vector<std::string> names;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column : {1, secondColumn}) {
      std::string name;
      for (int c = column; c < column + width; ++c) name += cells.at(row - 1).at(c - 1).ch;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (!name.empty()) names.push_back(name);
    }
  return names;
}

TEST(AccentedNamesEndToEnd, TypedInKelo2StoredWholeAndListedAmongTheirLetters) {
  DataFolder data;
  writeBuiltDataFiles(data);
  data.write("kelo.sta", "3\r\n");
  TmuxSession session(data.path(), "kelo2", kHandedOver);
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(25, 40, "F1- Add to database", 4); })) << session.screen();
  for (size_t n = 0; n < kTypedNames.size(); ++n) {
    session.key("BSpace");
    session.text(kTypedNames[n].typed);
    session.key("F1");
    std::string count = std::to_string(n + 1);
    ASSERT_TRUE(session.waitForText("There are currently " + std::string(2 - count.size(), ' ') + count + " students"))
        << kTypedNames[n].typed << "\n"
        << session.screen();
  }

  const std::string roster = data.read("roster.dat");
  for (size_t n = 0; n < kTypedNames.size(); ++n)
    EXPECT_EQ(roster.substr(n * kSlotLength, 40), padded(kTypedNames[n].stored, 40)) << kTypedNames[n].typed;

  // kelo comes back to roster maintenance; F1 lists the class.
  session.key("Escape");
  ASSERT_TRUE(session.waitForText("F1 - Display Roster")) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("F1 - Display Info")) << session.screen();
  std::vector<std::string> listed = kNamesInListOrder;
  listed[7] = "Montgomery-Fitzgeralds, Annabelle Desi";  // 39 letters cut to the list's 38
  EXPECT_EQ(namesShown(session, 6, 23, 40, 38), listed) << session.screen();

  session.key("Escape");
  session.key("Escape");
  ASSERT_TRUE(session.waitUntil([&] { return onMainMenu(session); })) << session.screen();
  ASSERT_NO_FATAL_FAILURE(openGradeEntry(session));
  ASSERT_NO_FATAL_FAILURE(nameCategory(session, 1, "Fran\u00e7ais"));
  ASSERT_NO_FATAL_FAILURE(openGradeGrid(session, 1, 1, 1, NewItem{"9/15/26", "", "Dict\u00e9e \u00e0 trous"}));
  EXPECT_TRUE(session.shows(4, 17, "Homework  - Fran\u00e7ais", 7)) << session.screen();
  EXPECT_TRUE(session.shows(23, 1, "Dict\u00e9e \u00e0 trous", 6));
  std::vector<std::string> inGrid = kNamesInListOrder;
  inGrid[5] = "Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9ni";  // the grid's 29 cells
  inGrid[7] = "Montgomery-Fitzgeralds, Annab";
  EXPECT_EQ(namesShown(session, 5, 22, 40, 29), inGrid) << session.screen();
}

// Under a locale that is not UTF-8 the bytes of a letter are not taken one
// by one as characters of another code page: the letter is not taken at all.
TEST(AccentedNamesEndToEnd, UnderALocaleThatIsNotUtf8NoLetterPastAsciiIsTaken) {
  DataFolder data;
  writeBuiltDataFiles(data);
  data.write("kelo.sta", "3\r\n");
  std::vector<std::string> environment = kHandedOver;
  environment.push_back("LC_ALL=C");
  TmuxSession session(data.path(), "kelo2", environment);
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(25, 40, "F1- Add to database", 4); })) << session.screen();
  session.key("BSpace");
  session.text("zo\u00eb, Ann");
  session.key("F1");
  ASSERT_TRUE(session.waitForText("There are currently  1 students")) << session.screen();
  EXPECT_EQ(data.read("roster.dat").substr(0, 40), padded("Zo, Ann", 40));
}

}  // namespace
}  // namespace tw::e2e
