// kelo1's start and its grade menu as the teacher meets them: the hand-back
// when not started from kelo, the menu's keys, and the notice for a grade
// database that is missing or damaged.
#include "grades/grade_menu.h"

#include "tests/grade_fixture.h"

namespace tw {
namespace {

using namespace test;

// Data entry's own help line. The grade menu's help also begins with "ESC to return", so the key
// test looks for this longer text to tell that data entry has opened.
constexpr std::string_view kSelectionHelp = "ESC to return      Cursor and F1 to select";

class GradeMenu : public GradeBench {};

TEST_F(GradeMenu, NotStartedFromKeloHandsBackBeforeDrawing) {
  // The R is there to be left alone: it must still be queued after the run, which shows that the
  // hand-back comes before the first key is read.
  term.type("R");
  run(RunState::FreshStart);
  EXPECT_EQ(launcher.last(), "kelo");
  EXPECT_EQ(launcher.lastResume(), Resume::AsFreshStart);
  EXPECT_EQ(term.keysLeft(), 1u);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(term.line(row), "") << term.dump();
}

TEST_F(GradeMenu, ShowsItsEntriesWithF5Unbound) {
  run();
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", colour::Green)) << term.dump();
  EXPECT_TRUE(term.shows(3, 33, "Grade Records", colour::Cyan));
  EXPECT_TRUE(term.shows(6, 29, "F1 - Enter / Display Grade Data", colour::Cyan));
  EXPECT_TRUE(term.shows(7, 29, "F2 - Display Grade Reports", colour::Cyan));
  EXPECT_TRUE(showsHelp("ESC to return"));
  const KeyBindings& keys = term.bindingsWhenIdle();
  // A bound function key stands for the capital it is bound to, R for F1 and A for F2, so a typed
  // capital has the same effect.
  EXPECT_EQ(keys.byKey[1], "R");
  EXPECT_EQ(keys.byKey[2], "A");
  EXPECT_EQ(keys.byKey[4], "E");
  EXPECT_FALSE(keys.byKey[5].has_value());
}

TEST_F(GradeMenu, CapitalLettersActAsTheFunctionKeys) {
  struct Case {
    RawKey key;
    bool opensDataEntry;
    bool leavesMenu;
  } cases[] = {
      {RawKey::function(1), true, true},  {RawKey::character('R'), true, true},  {RawKey::character('r'), false, false},
      {RawKey::function(2), false, true}, {RawKey::character('A'), false, true}, {RawKey::character('a'), false, false},
  };
  for (const Case& c : cases) {
    auto fresh = freshScreen();
    fresh.term.press(c.key);
    runUntilIdle([&] { runGradeProgram(fresh.p, RunState::FromMainMenu); });
    EXPECT_EQ(fresh.term.shows(25, 1, kSelectionHelp, colour::Red), c.opensDataEntry) << c.key.value;
    // Either choice takes the F1 entry off row 6, while a lower-case letter must leave it there.
    EXPECT_EQ(fresh.term.shows(6, 29, "F1 - Enter", colour::Cyan), !c.leavesMenu) << c.key.value << "\n"
                                                                                  << fresh.term.dump();
  }
}

TEST_F(GradeMenu, EscClearsTheScreenAndStartsKelo) {
  term.function(1).esc().esc();  // into data entry and back, then leave
  run();
  EXPECT_EQ(launcher.last(), "kelo");
  EXPECT_EQ(launcher.lastResume(), Resume::ByRunState);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(term.line(row), "") << term.dump();
}

TEST_F(GradeMenu, AGradeFileMissingOrOfAnotherSizeIsToldAndNothingOpened) {
  const std::string index = initialContents(dataFiles()[2], 2026);
  const std::string items = initialContents(dataFiles()[3], 2026);
  // Each case spoils one file and keeps the other whole, so neither check can hide behind the
  // other. Cutting one record off the items leaves the rest in whole records, so the length has to
  // be compared with the full size.
  struct Case {
    const char* what;
    std::string index, items;
  } cases[] = {
      {"no index", "", items},
      {"no items", index, ""},
      {"index one byte long", index + " ", items},
      {"items one record short", index, items.substr(kGradeItemRecordLength)},
  };
  for (const Case& c : cases) {
    for (int key : {1, 2}) {
      TempFolder here;
      writeRoster(here, {});
      if (!c.index.empty()) here.write(kGradeIndexFile, c.index);
      if (!c.items.empty()) here.write(kGradeItemFile, c.items);
      auto fresh = freshScreen();
      fresh.term.function(key);
      runUntilIdle([&] { runGradeProgram(fresh.p, RunState::FromMainMenu); });
      EXPECT_TRUE(fresh.term.shows(9, 1, "The grade database is missing or damaged.", colour::Brown))
          << c.what << "\n"
          << fresh.term.dump();
      EXPECT_TRUE(fresh.term.shows(6, 29, "F1 - Enter / Display Grade Data", colour::Cyan)) << c.what;
      // The refusal must have no side effects: a missing file is not created and a present one is
      // not altered. The index is compared by its bytes, the item file by its size.
      EXPECT_EQ(here.exists(kGradeIndexFile), !c.index.empty()) << c.what;
      EXPECT_EQ(here.exists(kGradeItemFile), !c.items.empty()) << c.what;
      if (!c.index.empty()) {
        EXPECT_EQ(here.read(kGradeIndexFile), c.index) << c.what;
      }
      if (!c.items.empty()) {
        EXPECT_EQ(here.read(kGradeItemFile).size(), c.items.size()) << c.what;
      }
    }
  }
}

TEST_F(GradeMenu, TheNoticeGoesWithTheNextKey) {
  // Without the item file F1 puts the notice on row 9. The menu has no use for x, yet that key
  // must still clear the row.
  std::remove(folder.file(kGradeItemFile).c_str());
  term.function(1).type("x");
  run();
  EXPECT_EQ(term.line(9), "") << term.dump();
}

TEST_F(GradeMenu, ARosterMissingOrOfAnotherSizeSendsTheTeacherBackToKelo) {
  // The second roster has lost its first byte, so it is present but one byte short.
  for (std::string bytes : {std::string(), rosterBytes({}).substr(1)}) {
    TempFolder here;
    if (!bytes.empty()) here.write(kRosterFile, bytes);
    auto fresh = freshScreen();
    fresh.term.function(1);
    runUntilIdle([&] {
      // The hand-over can leave runGradeProgram as an exception; catching it inside the lambda
      // lets the test go on to look at the launcher and the folder.
      try {
        runGradeProgram(fresh.p, RunState::FromMainMenu);
      } catch (const HandedOver&) {
      }
    });
    EXPECT_EQ(launcher.last(), "kelo") << bytes.size();
    EXPECT_EQ(here.exists(kRosterFile), !bytes.empty()) << "no roster is created here";
  }
}

}  // namespace
}  // namespace tw
