// The grade grid as the teacher meets it: names in name order with the grade
// of each one's roster slot, typing and erasing, the weight changed with F2,
// saving with F1 and leaving with ESC, and the moves with 5, 1 and no students.
#include "grades/grade_grid.h"

#include "tests/accented_names.h"
#include "tests/grade_fixture.h"

namespace tw {
namespace {

using namespace test;
using Kind = RawKey::Kind;

// Row 25 tells the tests which screen a run ended on: this text means the grid is still open, and
// kSelectionHelp means the program went back to choosing an item.
constexpr std::string_view kGridHelp = "ESC to return    Cursor to select    F1 - Save/exit   F2 - Change grade weight";
constexpr std::string_view kSelectionHelp = "ESC to return      Cursor and F1 to select";
constexpr std::string_view kLegend = "Valid entries:  Grade 0-100 (%)";
constexpr std::string_view kWeightPrompt = "Enter new weight (1 - 9) or F4 to cancel:";
constexpr int kItem = 301;  // item 1 of Art / Tests
// Row 4 as the grid shows it, with the weight at its end.
constexpr std::string_view kHeader = "Item selected = Tests  - Art    Date selected = 09/15/26 Grade weight - ";
// kHeader is 72 characters long (16 + 16 + 16 + 9 + 15), so the weight's three places start in
// column 73. This holds only while the item and category names are short enough not to be cut.
constexpr int kWeightColumn = 73;

// Added out of name order: sorted they are 1 Adams (slot 2), 2 Moss (slot 3), 3 Zane (slot 1).
const std::vector<std::string> kThree{"Zane, Al", "Adams, Bo", "Moss, Cy"};

// Cells run two to a row from row 5, odd ones at column 30 and even ones at column 70. Cell 3
// gives 5 + 2 / 2 = row 6, column 30. The list starts at index 0, so cell n is element n - 1.
std::vector<Position> cellPlaces(int count) {
  std::vector<Position> places;
  for (int i = 1; i <= count; ++i) places.push_back({5 + (i - 1) / 2, i % 2 == 1 ? 30 : 70});
  return places;
}

// Onto the grid of item 1 of category 1 / Tests.
MemoryTerminal& toGrid(MemoryTerminal& t) { return t.function(1).right().right().right().function(1).function(1); }

// Cells are numbered in name order but grades are kept by roster slot, so with kThree cell 1 is
// slot 2, cell 2 is slot 3 and cell 3 is slot 1. A mix-up of the two orders shows up as a grade in
// the wrong slot.
class GradeGrid : public GradeBench {
 protected:
  // The base class has to go first: it writes the index and item files that the category names and
  // putItem then change in place.
  void SetUp() override {
    GradeBench::SetUp();
    std::array<std::string, kCategories> names;
    for (int c = 1; c <= kCategories; ++c) names[static_cast<size_t>(c - 1)] = initialCategoryName(c);
    names[0] = "Art";
    ASSERT_FALSE(writeCategoryNames(realFileSystem(), names));
    useStudents(kThree);
    // Slots 1 and 3 get grades and slot 2 is left without one, so the first cell, Adams, starts on
    // the empty mark while the other two start on a grade.
    stored = datedItem("09/15/26", "5", "Unit test");
    ASSERT_TRUE(stored.setGrade(1, "90"));
    ASSERT_TRUE(stored.setGrade(3, "75.5"));
    putItem(kItem, stored);
  }
  // The stored item with these slots changed.
  GradeItemRecord storedWith(const std::vector<std::pair<int, std::string>>& slots) const {
    // Works on a copy, since the tests go on comparing against the unchanged item. Each setGrade
    // is checked because a refused text would leave the expected record wrong without notice.
    GradeItemRecord expected = stored;
    for (const auto& [slot, text] : slots) EXPECT_TRUE(expected.setGrade(slot, text));
    return expected;
  }
  // What the item's record holds on disk when a test begins. Comparing its whole bytes also
  // catches a change to the date, weight, comment or another student's slot.
  GradeItemRecord stored;
};

// Three students fill row 5 and the left half of row 6, so row 7 must be blank. Black on white
// marks the selected cell, and the other cells are plain white.
TEST_F(GradeGrid, ShowsTheNamesInNameOrderWithTheGradesOfTheirRosterSlots) {
  run(toGrid);
  EXPECT_TRUE(showsHelp(kGridHelp)) << screen().dump();
  EXPECT_EQ(screen().text(4, 1, 75), std::string(kHeader) + " 5 ");
  EXPECT_TRUE(screen().shows(4, 1, "Item selected = ", colour::Brown));
  EXPECT_TRUE(screen().shows(4, 17, "Tests  - Art    ", colour::White));
  EXPECT_TRUE(screen().shows(4, kWeightColumn, " 5 ", colour::White));
  EXPECT_TRUE(screen().shows(5, 1, "Adams, Bo ", colour::White));
  EXPECT_TRUE(screen().shows(5, 30, "-----", 0, colour::White)) << "cell 1 selected";
  EXPECT_TRUE(screen().shows(5, 40, "Moss, Cy ", colour::White));
  EXPECT_TRUE(screen().shows(5, 70, "75.5", colour::White));
  EXPECT_TRUE(screen().shows(6, 1, "Zane, Al ", colour::White));
  EXPECT_TRUE(screen().shows(6, 30, "90", colour::White));
  EXPECT_EQ(screen().line(7), "");
  EXPECT_TRUE(screen().shows(23, 1, "Unit test", colour::Brown));
  EXPECT_TRUE(screen().shows(24, 1, kLegend, colour::Brown));
  EXPECT_FALSE(screen().bindingsWhenIdle().byKey[1].has_value());
}

// Each case runs twice from the start of the program: once stopping before F1 to look at the
// screen and the untouched file, then with the same keys and F1 to look at what was saved.
TEST_F(GradeGrid, TypedGradesAreSavedInTheRosterSlotsOfTheirStudents) {
  struct Case {
    std::vector<std::string> keys;  // after the moves to the cell
    // Counted in name order from 1, while slot below is the place in the roster. Case 2 / slot 3
    // starts from 75.5: Backspace leaves "75.", and 1 and 2 make it "75.12".
    int cell;
    std::string shown;
    int slot;
    std::string saved;
  } cases[] = {
      {{"8", "5"}, 1, "85", 2, "85   "},
      {{"\b"}, 1, " ", 2, "-----"},
      {{"1", "0", "0", ".", "5", "6"}, 1, "100.5", 2, "100.5"},
      {{"8", "a", " ", "5"}, 1, "85", 2, "85   "},
      {{"1", ".", "2", ".", "3"}, 1, "1.23", 2, "1.23 "},
      {{"9", "6"}, 3, "96", 1, "96   "},   // typed over 90: the first key replaces it
      {{"\b", "\b"}, 3, " ", 1, "-----"},  // emptied by the teacher: no grade, not 0
      {{"\b", "\b", "8", "8"}, 3, "88", 1, "88   "},
      {{"\b", "\b", "\b", "7"}, 3, "7", 1, "7    "},
      {{"\b", "1", "2"}, 2, "75.12", 3, "75.12"},  // after Backspace, keys append
  };
  for (const Case& c : cases) {
    // The case before ended by saving with F1, so the item is put back first; otherwise its grade
    // would be the starting point of this one.
    putItem(kItem, stored);
    auto keys = [&](MemoryTerminal& t) {
      toGrid(t);
      // The highlight starts on cell 1, so cell n is n - 1 moves to the right.
      for (int i = 1; i < c.cell; ++i) t.right();
      for (const std::string& key : c.keys) t.type(key);
    };
    run(keys);
    Position at = cellPlaces(3)[static_cast<size_t>(c.cell - 1)];
    EXPECT_TRUE(screen().shows(at.row, at.column, c.shown, 0, colour::White)) << c.shown << "\n" << screen().dump();
    // A cell is five places wide. After "85" the other three must be blank, or dashes of the empty
    // mark would still stand behind the grade.
    EXPECT_EQ(screen().text(at.row, at.column + static_cast<int>(c.shown.size()), 5 - static_cast<int>(c.shown.size())),
              std::string(5 - c.shown.size(), ' '))
        << c.shown << ": nothing of the mark is left";
    EXPECT_EQ(itemBytes(kItem), stored.toBytes()) << "nothing written before F1";

    run([&](MemoryTerminal& t) {
      keys(t);
      t.function(1);
    });
    EXPECT_TRUE(showsHelp(kSelectionHelp)) << "back on the selection screen\n" << screen().dump();
    EXPECT_EQ(itemBytes(kItem), storedWith({{c.slot, c.saved}}).toBytes()) << c.shown;
  }
}

TEST_F(GradeGrid, AKeyTypedAfterTheHighlightComesBackReplacesTheGradeAgain) {
  // Two moves right reach cell 3, which is slot 1. The 8 replaces 90, and going away and back
  // makes the next key replace again, so 7 is saved; without that it would be appended as 87.
  run([](MemoryTerminal& t) { toGrid(t).right().right().type("8").right().left().type("7").function(1); });
  EXPECT_EQ(itemBytes(kItem), storedWith({{1, "7"}}).toBytes());
}

TEST_F(GradeGrid, LongNamesAreCutToLeaveABlankBeforeTheirCells) {
  useStudents({"Fitzwilliam-Montgomery, Anastasia Mariel", "Gwendolyn-Harrington, Bartholomew Anselm"});
  run(toGrid);
  // The left name gets columns 1 to 28, a blank at 29 and its cell at 30, where the 9 of 90 shows.
  // The right name has one place more: 29 letters from column 40, a blank at 69 and the cell at
  // 70.
  EXPECT_EQ(screen().text(5, 1, 30), "Fitzwilliam-Montgomery, Anas 9") << screen().dump();
  EXPECT_EQ(screen().text(5, 40, 31), "Gwendolyn-Harrington, Barthol -");
}

TEST_F(GradeGrid, AccentedNamesStandAmongTheirLettersAndAreCutInCharacters) {
  // The roster is written in reverse, so the expected order can only come from sorting.
  useStudents(std::vector<std::string>(kNamesInListOrder.rbegin(), kNamesInListOrder.rend()));
  run(toGrid);
  // Only the sixth and eighth names are too long. Both have even numbers, so they stand in the
  // right half with its 29 places. Counting UTF-8 bytes would cut the accented one too early, as
  // its 29 letters take 34 bytes.
  std::vector<std::string> shown = kNamesInListOrder;
  shown[5] = "Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9ni";  // 29 of its 35 letters
  shown[7] = "Montgomery-Fitzgeralds, Annab";
  for (size_t k = 1; k <= shown.size(); ++k) {
    const int row = 5 + static_cast<int>(k - 1) / 2, column = k % 2 == 1 ? 1 : 40;
    // The blank after the name is part of the check: it shows that the cut comes exactly there and
    // not some letters later.
    EXPECT_TRUE(beginsWith(screen().text(row, column), shown[k - 1] + " ")) << k << "\n" << screen().dump();
  }
}

TEST_F(GradeGrid, EscDropsTheTypedGrades) {
  run([](MemoryTerminal& t) { toGrid(t).type("85").esc(); });
  EXPECT_TRUE(showsHelp(kSelectionHelp)) << screen().dump();
  EXPECT_TRUE(screen().shows(6, 1, "09/15/26", 0, colour::White)) << "on the item grid";
  EXPECT_EQ(itemBytes(kItem), stored.toBytes());
}

TEST_F(GradeGrid, F2ThenADigitStoresTheWeightAtOnce) {
  run([](MemoryTerminal& t) { toGrid(t).type("8").function(2).type("7"); });
  EXPECT_TRUE(screen().shows(4, kWeightColumn, " 7 ", colour::White)) << screen().dump();
  // The 41-character weight prompt on row 3 runs over the first nine columns of the title, which
  // starts at column 33. The title must therefore be drawn again and the columns beside it
  // cleared.
  EXPECT_TRUE(screen().shows(3, 33, "Grade Records", colour::Cyan));
  EXPECT_EQ(screen().text(3, 1, 32), std::string(32, ' '));
  EXPECT_EQ(screen().text(3, 46, 20), std::string(20, ' '));
  EXPECT_TRUE(screen().shows(5, 30, "8", 0, colour::White)) << "the typed grade stays";
  // Only the weight may differ. The 8 typed before F2 is still on the screen but must not reach
  // the file along with it.
  EXPECT_EQ(itemBytes(kItem), [&] {
    GradeItemRecord expected = stored;
    expected.weight = "7  ";
    return expected.toBytes();
  }());

  // Left with ESC, the weight stays and the grade goes.
  run([](MemoryTerminal& t) { toGrid(t).type("8").function(2).type("3").esc(); });
  // The run before left a weight of 7 in the file, so finding 3 here shows that this run wrote its
  // own weight even though it ended with ESC.
  GradeItemRecord expected = stored;
  expected.weight = "3  ";
  EXPECT_EQ(itemBytes(kItem), expected.toBytes());
}

TEST_F(GradeGrid, WithLongNamesTheItemIsCutSoThatTheDateAndWeightStillShow) {
  // Item 1 of Category Two / Miscellaneous: the row in full would run to column 91.
  putItem(gradeItemRecordNumber(2, 4, 1), datedItem("09/16/26", "4"));
  run([](MemoryTerminal& t) {
    t.function(1).down().right().right().right().right().function(1).function(1).function(2).type("6");
  });
  // The category is cut to "Cat" so that the row ends exactly at column 80: 37 places for the
  // item, 25 for the date, 15 for the weight's label and 3 for the weight. The new weight has to
  // be drawn at column 78, not at the usual 73.
  EXPECT_EQ(screen().text(4, 1), "Item selected = Miscellaneous  - Cat Date selected = 09/16/26 Grade weight -  6 ")
      << screen().dump();
  EXPECT_TRUE(screen().shows(4, 78, " 6 ", colour::White));
}

TEST_F(GradeGrid, F2AsksAgainOnAnyOtherKeyAndF4LeavesTheWeight) {
  // A digit below the range, a letter, a cursor key and the escape character: none of them may
  // store a weight or close the prompt.
  for (RawKey key :
       {RawKey::character('0'), RawKey::character('x'), RawKey::of(Kind::Down), RawKey::character('\x1b')}) {
    run([&](MemoryTerminal& t) { toGrid(t).function(2).press(key); });
    EXPECT_TRUE(screen().shows(3, 1, kWeightPrompt, 15)) << key.value << "\n" << screen().dump();
    EXPECT_TRUE(screen().shows(23, 1, "Unit test", colour::Brown)) << "nothing written over the comment";
    EXPECT_EQ(itemBytes(kItem), stored.toBytes());
  }
  run([](MemoryTerminal& t) { toGrid(t).function(2).type("0").function(4); });
  EXPECT_TRUE(screen().shows(3, 33, "Grade Records", colour::Cyan)) << screen().dump();
  EXPECT_TRUE(screen().shows(4, kWeightColumn, " 5 ", colour::White));
  EXPECT_EQ(itemBytes(kItem), stored.toBytes());
}

// Right and Left move by one cell, Down and Up by two, wrapping by the number of students. With
// five, Down from cell 4 gives 6, which wraps to 1, and Up from 1 gives -1, which wraps to 4. With
// one student a step of two is more than the whole count, so taking the count off once would not
// be enough.
TEST_F(GradeGrid, MovesWrapByTheCount) {
  struct Case {
    int students;
    std::vector<Kind> moves;
    int lands;
  } cases[] = {
      {5, {Kind::Right, Kind::Right, Kind::Right, Kind::Down}, 1},
      {5, {Kind::Right, Kind::Right, Kind::Right, Kind::Right, Kind::Down}, 2},
      {5, {Kind::Up}, 4},
      {5, {Kind::Right, Kind::Up}, 5},
      {5, {Kind::Left}, 5},
      {5, {Kind::Left, Kind::Right}, 1},
      {1, {Kind::Down}, 1},
      {1, {Kind::Up}, 1},
      {1, {Kind::Left}, 1},
      {1, {Kind::Right}, 1},
  };
  for (const Case& c : cases) {
    useStudents(c.students == 5 ? std::vector<std::string>{"A, A", "B, B", "C, C", "D, D", "E, E"}
                                : std::vector<std::string>{"Zane, Al"});
    run([&](MemoryTerminal& t) {
      toGrid(t);
      for (Kind move : c.moves) t.press(RawKey::of(move));
    });
    EXPECT_EQ(highlighted(cellPlaces(c.students)), c.lands) << c.students << " " << c.moves.size() << "\n"
                                                            << screen().dump();
  }
}

// Wrapping by a count of 0 would be a division by zero, so moves need their own check here, and
// typing has no cell to go to. The grades already in slots 1 and 3 must survive F1 although no
// student is listed for them.
TEST_F(GradeGrid, WithNoStudentsThereAreNoCellsAndF1WritesTheItemUnchanged) {
  useStudents({});
  run([](MemoryTerminal& t) { toGrid(t).right().down().type("85").backspace(); });
  EXPECT_TRUE(showsHelp(kGridHelp)) << screen().dump();
  for (int row = 5; row <= 22; ++row) EXPECT_EQ(screen().line(row), "") << row;
  run([](MemoryTerminal& t) { toGrid(t).type("85").function(1); });
  EXPECT_TRUE(showsHelp(kSelectionHelp)) << screen().dump();
  EXPECT_EQ(itemBytes(kItem), stored.toBytes());
}

TEST_F(GradeGrid, WritesThatFailAreToldAndLeaveTheItemAsItWas) {
  // Changing calls: 1 the roster opened, 2 grades.dat opened, 3 the item's write.
  struct Case {
    const char* keys;
    const char* told;
  } cases[] = {{"85", "The grades were not saved. Cannot write grades.dat"},
               {"", "The weight was not saved. Cannot write grades.dat"}};
  for (const Case& c : cases) {
    faulty.failAt(3, EIO);
    // Empty keys choose the weight case: F2 and 7 store at once, so there the third changing call
    // comes without F1.
    bool saving = *c.keys != '\0';
    run([&](MemoryTerminal& t) {
      toGrid(t).type(c.keys);
      if (saving)
        t.function(1);
      else
        t.function(2).type("7");
    });
    // Guards the call number given to failAt: if the program made fewer changing calls, no fault
    // would occur and the checks below would prove nothing.
    EXPECT_TRUE(faulty.faultHappened()) << c.told;
    EXPECT_TRUE(screen().shows(24, 1, c.told, colour::Brown)) << screen().dump();
    EXPECT_TRUE(showsHelp(kGridHelp)) << "the grid stays";
    EXPECT_EQ(itemBytes(kItem), stored.toBytes());
    if (saving) {
      EXPECT_TRUE(screen().shows(5, 30, "85", 0, colour::White)) << "the typed grade stays";
    } else {
      // The screen must go on showing the weight that is in the file, not the 7 that could not be
      // stored.
      EXPECT_TRUE(screen().shows(4, kWeightColumn, " 5 ", colour::White));
    }
  }
}

}  // namespace
}  // namespace tw
