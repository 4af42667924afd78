// Grade data entry as the teacher meets it: the category and subcategory
// cells with their moves, naming a category (and the names refused), the item
// grid with its moves and today's item, and the new-item screen.
#include "grades/data_entry.h"

#include "tests/grade_fixture.h"

namespace tw {
namespace {

using namespace test;
using Kind = RawKey::Kind;

constexpr std::string_view kSelectionHelp = "ESC to return      Cursor and F1 to select";
constexpr std::string_view kNameHelp = "Enter new information            F4 - Exit without saving";
constexpr std::string_view kItemHelp = "Enter new information          F4 - Exit without saving";
// Shared by the two confirmations, the one for a new name and the one for a new item.
constexpr std::string_view kSaveHelp = "F1 - Save and exit      F4 - Exit without saving";
constexpr std::string_view kGridHelp = "ESC to return    Cursor to select    F1 - Save/exit   F2 - Change grade weight";

// The screen positions of the fifty cells, ten rows of five from row 5 on. Column 1 holds the
// category and the other four columns its subcategories. Cell 7 is at row 5 + 6 / 5 = 6 and, as 6
// % 5 = 1, in column 20. The order matters, because the tests count cells from 1 along it.
std::vector<Position> categoryPlaces() {
  std::vector<Position> places;
  for (int k = 1; k <= 50; ++k) places.push_back({5 + (k - 1) / 5, std::array{1, 20, 30, 40, 50}[(k - 1) % 5]});
  return places;
}
// Eighteen rows of eight dates, ten columns apart. Item 10 is at row 6 + 9 / 8 = 7, column 1 + 10
// * 1 = 11, and item 144 at row 23, column 71.
std::vector<Position> itemPlaces() {
  std::vector<Position> places;
  for (int k = 1; k <= 144; ++k) places.push_back({6 + (k - 1) / 8, 1 + 10 * ((k - 1) % 8)});
  return places;
}

// An index record of a new index with its category renamed.
std::string indexBytes(std::string_view category, int record) {
  // Starting from the record's initial contents keeps its other fields in the comparison, so a
  // rename that touched the subcategory name would fail too.
  GradeIndexRecord index = GradeIndexRecord::initial(record);
  index.categoryName = fitToWidth(category, 15);
  return index.toBytes();
}

// From the grade menu into data entry.
MemoryTerminal& enter(MemoryTerminal& t) { return t.function(1); }
// Into the item grid of Category One / Homework.
MemoryTerminal& toItemGrid(MemoryTerminal& t) { return t.function(1).right().function(1); }
// Onto the new-item screen of its item 1.
MemoryTerminal& toNewItem(MemoryTerminal& t) { return toItemGrid(t).function(1); }

// Adds two checks of the stored records to the bench. Both compare whole records byte for byte, so
// a change to a field the test does not mention is caught as well.
class DataEntry : public GradeBench {
 protected:
  // Expects the forty index records to be as new, except that the four of `category` carry `name`.
  // Category 0 matches no record, so expectIndexNewBut(0, "") says that nothing at all was
  // renamed.
  void expectIndexNewBut(int category, std::string_view name) const {
    for (int r = 1; r <= 40; ++r) {
      // Four records in a row belong to one category: records 1 to 4 give 1, record 5 gives 4 / 4
      // + 1 = 2, and record 40 gives 10.
      bool renamed = (r - 1) / 4 + 1 == category;
      EXPECT_EQ(indexRecord(r), renamed ? indexBytes(name, r) : GradeIndexRecord::initial(r).toBytes()) << r;
    }
  }
  // True only while the date, the weight, the comment and the grades are all still those of an
  // item not yet set.
  bool undated(int record) const { return itemBytes(record) == GradeItemRecord::undated().toBytes(); }
};

TEST_F(DataEntry, TheSelectionScreenShowsTheFiftyCellsWithF1Unbound) {
  run(enter);
  EXPECT_TRUE(showsHelp(kSelectionHelp)) << screen().dump();
  EXPECT_TRUE(screen().shows(3, 33, "Grade Records", colour::Cyan));
  // Colour 0 on white is the highlight, so this also says that the selection starts on the first
  // cell.
  EXPECT_TRUE(screen().shows(5, 1, "Category One ", 0, colour::White));
  EXPECT_TRUE(screen().shows(5, 20, "Homework ", colour::White));
  EXPECT_TRUE(screen().shows(5, 50, "Miscellaneous ", colour::White));
  EXPECT_TRUE(screen().shows(14, 1, "Category Ten ", colour::White));
  EXPECT_TRUE(screen().shows(14, 40, "Tests ", colour::White));
  // F1 has no string bound to it here, unlike at the name prompt, where it stands for R and Enter.
  EXPECT_FALSE(screen().bindingsWhenIdle().byKey[1].has_value());
}

TEST_F(DataEntry, SelectionMovesAndWraps) {
  struct Case {
    std::vector<Kind> moves;
    // The number of the highlighted cell, counted from 1 as in categoryPlaces(). Up from cell 2
    // wraps within its column to 2 + 45 = 47. Left and right run through the whole grid instead of
    // staying on a row: left from 1 lands on 50, and right from there on 1 again.
    int lands;
  } cases[] = {
      {{Kind::Right}, 2}, {{Kind::Right, Kind::Up}, 47},  {{Kind::Right, Kind::Up, Kind::Down}, 2},
      {{Kind::Left}, 50}, {{Kind::Left, Kind::Right}, 1}, {{Kind::Down, Kind::Down}, 11},
      {{Kind::Up}, 46},
  };
  for (const Case& c : cases) {
    run([&](MemoryTerminal& t) {
      enter(t);
      for (Kind move : c.moves) t.press(RawKey::of(move));
    });
    EXPECT_EQ(highlighted(categoryPlaces()), c.lands) << c.moves.size() << "\n" << screen().dump();
  }
}

TEST_F(DataEntry, NamingACategoryWritesEveryIndexRecordAndANamedOneCanBeRenamed) {
  // A run plays its keys from the grade menu on, while the data folder stays the same between
  // runs. The test can therefore stop at one screen after another, and a name saved in one run is
  // there in the next.
  run([](MemoryTerminal& t) { enter(t).function(1); });
  EXPECT_TRUE(showsHelp(kNameHelp)) << screen().dump();
  EXPECT_TRUE(screen().shows(4, 1, "Item selected = ", colour::Brown));
  EXPECT_TRUE(screen().shows(4, 17, "Category One ", colour::White));
  EXPECT_TRUE(screen().shows(6, 1, "Enter new category name: ", colour::Brown));
  EXPECT_EQ(screen().bindingsWhenIdle().byKey[1], "R\r");
  EXPECT_EQ(screen().bindingsWhenIdle().byKey[4], "E\r");

  run([](MemoryTerminal& t) { enter(t).function(1).type("Reading\r"); });
  EXPECT_TRUE(screen().shows(8, 1, "Changing Category One  to Reading", colour::Brown)) << screen().dump();
  // The name prompt's help line is longer than this one, so the blanks check that no end of it is
  // left standing.
  EXPECT_TRUE(showsHelp(std::string(kSaveHelp) + std::string(22, ' ')));
  // The confirmation is on the screen, but the index must stay as it was until F1.
  expectIndexNewBut(0, "");

  run([](MemoryTerminal& t) { enter(t).function(1).type("Reading\r").function(1); });
  EXPECT_TRUE(showsHelp(kSelectionHelp)) << screen().dump();
  EXPECT_TRUE(screen().shows(5, 1, "Reading ", 0, colour::White)) << "back on the cell";
  // At the prompt F4 was bound to E and Enter. Leaving the prompt must bring back the plain E, or
  // the cell screen would get an Enter nobody typed.
  EXPECT_EQ(screen().bindingsWhenIdle().byKey[4], "E");
  expectIndexNewBut(1, "Reading");

  // Named, F1 opens the same screen to rename it, saying what will change.
  run([](MemoryTerminal& t) { enter(t).function(1).type("Writing\r"); });
  EXPECT_TRUE(screen().shows(4, 17, "Reading ", colour::White)) << screen().dump();
  EXPECT_TRUE(screen().shows(8, 1, "Changing Reading  to Writing", colour::Brown));
  expectIndexNewBut(1, "Reading");
  run([](MemoryTerminal& t) { enter(t).function(1).type("Writing\r").function(1); });
  EXPECT_TRUE(screen().shows(5, 1, "Writing ", 0, colour::White)) << screen().dump();
  expectIndexNewBut(1, "Writing");
}

TEST_F(DataEntry, F2RenamesTheSelectedSubcategoryAndF1StillOpensItsItems) {
  run(enter);
  EXPECT_EQ(screen().line(25), "ESC to return      Cursor and F1 to select      F2 - Rename subcategory");
  // Taken before the rename, to show first that the confirmation writes nothing and then that one
  // record alone differs.
  const std::string before = folder.read(kGradeIndexFile);
  run([](MemoryTerminal& t) { enter(t).right().function(2).type("Essays\r"); });
  EXPECT_TRUE(screen().shows(4, 17, "Homework  - Category One ", colour::White)) << screen().dump();
  EXPECT_TRUE(screen().shows(6, 1, "Enter new subcategory name: ", colour::Brown));
  EXPECT_TRUE(screen().shows(8, 1, "Changing Homework  to Essays", colour::Brown));
  EXPECT_EQ(folder.read(kGradeIndexFile), before);

  run([](MemoryTerminal& t) { enter(t).right().function(2).type("Essays\r").function(1); });
  EXPECT_TRUE(screen().shows(5, 20, "Essays ", 0, colour::White)) << screen().dump();
  // Record 1 is Homework of Category One, so its bytes start at offset 0 of the index. Unlike a
  // category's name, which stands in four records, a subcategory's stands in one.
  GradeIndexRecord renamed = GradeIndexRecord::initial(1);
  renamed.subcategoryName = fitToWidth("Essays", 15);
  std::string expected = before;
  expected.replace(0, kGradeIndexRecordLength, renamed.toBytes());
  EXPECT_EQ(folder.read(kGradeIndexFile), expected) << "only its own index record changes";

  // A name of the first three stops at 9 characters, leaving a blank before the next cell.
  run([](MemoryTerminal& t) { enter(t).right().right().function(2).type("Vocabulary\r").function(1); });
  // The next cell starts ten columns further on, so nine letters and a blank fill the space
  // exactly.
  EXPECT_TRUE(screen().shows(5, 30, "Vocabular ", 0, colour::White)) << screen().dump();
  EXPECT_TRUE(screen().shows(5, 40, "Tests", colour::White));

  // F2 on a category cell renames nothing; F1 on the renamed subcategory opens its items.
  run([](MemoryTerminal& t) { enter(t).function(2).right().function(1); });
  // Had F2 opened a prompt on the category cell, the cursor key and F1 after it would have gone to
  // that prompt and not to the items of Essays.
  EXPECT_TRUE(screen().shows(4, 17, "Essays  - Category One ", colour::White)) << screen().dump();
  EXPECT_TRUE(screen().shows(6, 1, "XX/XX/XX", 0, colour::White));
}

TEST_F(DataEntry, NamesAndCommentsTakeAccentedLettersInTheirFieldsBytes) {
  // A wide character, a cursor key and a letter that would pass the field's
  // 15 bytes are not taken; a letter of one byte still fits.
  run([](MemoryTerminal& t) {
    // The first word takes 9 bytes, as its accented letter counts two, and the blank makes 10. The
    // second word's first three letters bring it to 14. Another accented letter would need 16 and
    // is dropped, but the final l makes exactly 15.
    enter(t).function(1).type("Fran\u00e7ais \u4e2d").left().type("\u00e9co\u00e9l\r").function(1);
  });
  EXPECT_TRUE(screen().shows(5, 1, "Fran\u00e7ais \u00e9col ", 0, colour::White)) << screen().dump();
  expectIndexNewBut(1, "Fran\u00e7ais \u00e9col");

  // A subcategory of the first three shows 9 letters, whatever their bytes.
  run([](MemoryTerminal& t) { enter(t).right().function(2).type("R\u00e9dactions\r").function(1); });
  EXPECT_TRUE(screen().shows(5, 20, "R\u00e9daction ", 0, colour::White)) << screen().dump();
  // The stored name is cut as well, not just the cell: nine letters in ten bytes, then blanks up
  // to 15.
  EXPECT_EQ(GradeIndexRecord::fromBytes(indexRecord(1)).subcategoryName, fitToWidth("R\u00e9daction", 15));

  run([](MemoryTerminal& t) { toNewItem(t).type("9/5/96\r5\rD\u00fcrer \u00e0 l'\u00e9cole\r").function(1); });
  // The date is stored with two digits for month and day, though it was typed as 9/5/96.
  EXPECT_EQ(itemBytes(1), datedItem("09/05/96", "5", "D\u00fcrer \u00e0 l'\u00e9cole").toBytes());
}

TEST_F(DataEntry, BlankNamesAndNamesBeginningWithCatAreRefusedAndAskedAgain) {
  for (std::string refused : {"", "   ", "Cathedral", "Cat"}) {
    // The round before left category 2 named Art, so each refused name starts again from a new
    // grade book.
    writeNewGradeBook(folder);
    run([&](MemoryTerminal& t) { enter(t).down().function(1).type(refused).enter(); });
    EXPECT_TRUE(screen().shows(10, 1, "The name cannot be blank or begin with \"Cat\": type another.", colour::Brown))
        << refused << "\n"
        << screen().dump();
    EXPECT_TRUE(screen().shows(6, 1, "Enter new category name: ", colour::Brown));
    // The prompt's text is 25 characters long, so the entry starts in column 26. It must be empty
    // again after the refusal.
    EXPECT_EQ(screen().text(6, 26, 10), std::string(10, ' ')) << "asked again\n" << screen().dump();

    run([&](MemoryTerminal& t) { enter(t).down().function(1).type(refused).enter().type("Art\r").function(1); });
    EXPECT_TRUE(screen().shows(6, 1, "Art ", 0, colour::White)) << refused << "\n" << screen().dump();
    expectIndexNewBut(2, "Art");
  }
}

TEST_F(DataEntry, F4AtTheNameOrTheConfirmationWritesNothing) {
  // With nothing typed F4 comes at the name prompt; with a name and Enter it comes at the
  // confirmation.
  for (std::string typed : {"", "Reading\r"}) {
    run([&](MemoryTerminal& t) { enter(t).function(1).type(typed).function(4); });
    EXPECT_TRUE(showsHelp(kSelectionHelp)) << typed << "\n" << screen().dump();
    EXPECT_TRUE(screen().shows(5, 1, "Category One ", 0, colour::White));
    EXPECT_EQ(screen().bindingsWhenIdle().byKey[4], "E");
    expectIndexNewBut(0, "");
  }
}

TEST_F(DataEntry, ANameThatCannotBeWrittenIsToldAndTheCategoryKeepsItsName) {
  // Changing calls: 1 the roster opened, 2 grades.dat opened, 3 grades.idx opened, 4 its first write.
  faulty.failAt(4, ENOSPC);
  run([](MemoryTerminal& t) { enter(t).function(1).type("Reading\r").function(1); });
  EXPECT_TRUE(faulty.faultHappened());
  EXPECT_TRUE(
      screen().shows(15, 1, "The name was not saved. Cannot write grades.idx: No space left on device.", colour::Brown))
      << screen().dump();
  expectIndexNewBut(0, "");

  // The fault is armed again for the second run, which goes one key further: the x answers the
  // message, and the cells come back with the old name.
  faulty.failAt(4, ENOSPC);
  run([](MemoryTerminal& t) { enter(t).function(1).type("Reading\r").function(1).type("x"); });
  EXPECT_TRUE(screen().shows(5, 1, "Category One ", 0, colour::White)) << screen().dump();
}

TEST_F(DataEntry, AFailureAfterTheCategorysOwnRecordsLeavesItNamed) {
  // Each record written is a write and a sync: category 1's four end at call 11, record 5's write is 12.
  faulty.failAt(12, ENOSPC);
  run([](MemoryTerminal& t) { enter(t).function(1).type("Reading\r").function(1); });
  EXPECT_TRUE(faulty.faultHappened());
  // The selected category's own records are written first. By the time record 5 fails the new name
  // is complete on disk, and the records still to come would not have changed, so the screen shows
  // the new name.
  EXPECT_TRUE(screen().shows(5, 1, "Reading ", 0, colour::White)) << "named, as the index now says\n"
                                                                  << screen().dump();
  expectIndexNewBut(1, "Reading");
}

TEST_F(DataEntry, TheItemGridShowsTheDatesOfTheSubcategory) {
  // Item 10 is neither in the first row nor in the first column, so both its row and its column
  // are put to the test. Subcategory 2 is Projects, two cells to the right of the category.
  putItem(gradeItemRecordNumber(1, 2, 10), datedItem("09/15/26"));
  run([](MemoryTerminal& t) { enter(t).right().right().function(1); });  // Category One / Projects
  EXPECT_TRUE(showsHelp(kSelectionHelp)) << screen().dump();
  EXPECT_TRUE(screen().shows(4, 1, "Item selected = ", colour::Brown));
  EXPECT_TRUE(screen().shows(4, 17, "Projects  - Category One ", colour::White));
  EXPECT_TRUE(screen().shows(6, 1, "XX/XX/XX", 0, colour::White));
  EXPECT_TRUE(screen().shows(7, 11, "09/15/26", colour::White));
  EXPECT_TRUE(screen().shows(23, 71, "XX/XX/XX", colour::White));
  EXPECT_FALSE(screen().bindingsWhenIdle().byKey[1].has_value());
}

TEST_F(DataEntry, ItemGridMovesAndWraps) {
  struct Case {
    std::vector<Kind> moves;
    // Counted from 1 as in itemPlaces(). Up from item 3 wraps to the last of the 18 rows, 3 + 17 *
    // 8 = 139, and down from item 1 adds one row of eight.
    int lands;
  } cases[] = {
      {{Kind::Right, Kind::Right, Kind::Up}, 139},
      {{Kind::Right, Kind::Right, Kind::Up, Kind::Down}, 3},
      {{Kind::Left}, 144},
      {{Kind::Left, Kind::Right}, 1},
      {{Kind::Down}, 9},
  };
  for (const Case& c : cases) {
    run([&](MemoryTerminal& t) {
      toItemGrid(t);
      for (Kind move : c.moves) t.press(RawKey::of(move));
    });
    EXPECT_EQ(highlighted(itemPlaces()), c.lands) << c.moves.size() << "\n" << screen().dump();
  }
}

TEST_F(DataEntry, TheItemGridOpensOnTheLastItemDatedTodayElseTheRememberedOne) {
  for (int k : {5, 9}) putItem(gradeItemRecordNumber(1, 1, k), datedItem("12/23/26"));
  putItem(gradeItemRecordNumber(1, 1, 3), datedItem("12/23/25"));
  // Dated, but not today, so only the remembered place can bring the highlight back to item 3.
  putItem(gradeItemRecordNumber(1, 2, 3), datedItem("09/15/26"));
  run(toItemGrid);
  EXPECT_EQ(highlighted(itemPlaces()), 9) << screen().dump();

  // Projects has no item of today: item 3, chosen there and left, is where it opens again.
  run([](MemoryTerminal& t) { enter(t).right().right().function(1).right().right().function(1).esc(); });
  EXPECT_TRUE(screen().shows(4, 17, "Projects  - Category One ", colour::White)) << screen().dump();
  EXPECT_EQ(highlighted(itemPlaces()), 3) << screen().dump();
}

TEST_F(DataEntry, TheNewItemScreenTakesTodayWeightOneAndNoCommentByDefault) {
  run(toNewItem);
  EXPECT_TRUE(showsHelp(kItemHelp)) << screen().dump();
  EXPECT_TRUE(screen().shows(4, 17, "Homework  - Category One ", colour::White));
  EXPECT_TRUE(screen().shows(6, 1, "The date for this item is not set.", colour::Brown));
  EXPECT_TRUE(screen().shows(8, 1, "Enter the date to use (MM/DD/YY, default = 12/23/26): ", colour::Brown));
  EXPECT_EQ(screen().bindingsWhenIdle().byKey[1], "R\r");
  EXPECT_EQ(screen().bindingsWhenIdle().byKey[4], "E\r");

  run([](MemoryTerminal& t) { toNewItem(t).enter(); });
  EXPECT_TRUE(screen().shows(10, 1, "Enter the test weight (1 - 9, default = 1): ", colour::Brown));
  EXPECT_TRUE(
      screen().shows(11, 1, "A test weight of 5 weighs 5X more than 1 effectively counting as 5 tests", colour::Brown));

  run([](MemoryTerminal& t) { toNewItem(t).enter().enter(); });
  EXPECT_TRUE(screen().shows(12, 1, "Enter a comment for this entry (maximum of 80 characters):", colour::Brown));

  run([](MemoryTerminal& t) { toNewItem(t).enter().enter().enter(); });
  EXPECT_TRUE(screen().shows(14, 1, "Changing XX/XX/XX to 12/23/26", colour::Brown)) << screen().dump();
  EXPECT_EQ(screen().line(25), kSaveHelp);
  // Three Enters have accepted the defaults and reached the confirmation, yet the record must
  // still be untouched.
  EXPECT_TRUE(undated(1)) << "nothing written before F1";

  run([](MemoryTerminal& t) { toNewItem(t).enter().enter().enter().function(1); });
  EXPECT_EQ(itemBytes(1), datedItem("12/23/26").toBytes());
  EXPECT_TRUE(showsHelp(kGridHelp)) << "on to the grade grid\n" << screen().dump();
  EXPECT_FALSE(screen().bindingsWhenIdle().byKey[1].has_value());
  EXPECT_EQ(screen().bindingsWhenIdle().byKey[4], "E");
}

TEST_F(DataEntry, DatesMustBeRealAndWeightsOneDigitFromOneToNine) {
  run([](MemoryTerminal& t) {
    toNewItem(t);
    // Months and days out of range, 29 February in a year that is not a leap year, a missing part,
    // a four-digit year, letters and the wrong separator.
    for (const char* date : {"13/01/26", "02/30/26", "02/29/26", "9/5", "9/5/1996", "ab/cd/ef", "09-05-96", "/5/96"})
      t.type(date).enter();
    // One digit is enough for month and day, and a year far from today's is taken.
    t.type("9/5/96\r");
    for (const char* weight : {"0", "10", "x", " "}) t.type(weight).enter();
    t.type("5\r").type("Quiz one\r");
  });
  // This line names the date that was accepted, so it would differ if one of the refused dates had
  // been taken.
  EXPECT_TRUE(screen().shows(14, 1, "Changing XX/XX/XX to 09/05/96", colour::Brown)) << screen().dump();
  EXPECT_TRUE(undated(1));

  // The refusals as they stand while the prompt asks again.
  struct Case {
    // The keys up to the refusal. The second case needs a good date first to reach the weight
    // prompt, and 02/29/24 is one, as 2024 is a leap year.
    const char* typed;
    const char* message;
    // The first cell after the prompt's text: 54 characters for the date and 44 for the weight put
    // it in columns 55 and 45. The refused entry must be gone from there.
    Position entry;
  } cases[] = {
      {"13/01/26\r", "Type a real date as MM/DD/YY, or just Enter for today.", {8, 55}},
      {"02/29/24\r0\r", "The weight is one digit from 1 to 9.", {10, 45}},
  };
  for (const Case& c : cases) {
    run([&](MemoryTerminal& t) { toNewItem(t).type(c.typed); });
    EXPECT_TRUE(screen().shows(17, 1, c.message, colour::Brown)) << c.typed << "\n" << screen().dump();
    EXPECT_EQ(screen().text(c.entry.row, c.entry.column, 8), std::string(8, ' ')) << c.typed;
  }

  run([](MemoryTerminal& t) { toNewItem(t).type("9/5/96\rx\r5\rQuiz one\r").function(1); });
  EXPECT_EQ(itemBytes(1), datedItem("09/05/96", "5", "Quiz one").toBytes());
}

TEST_F(DataEntry, F4AtAnyPromptOrTheConfirmationLeavesTheItemUndated) {
  // Each Enter accepts a default, so F4 comes at the date, the weight, the comment and the
  // confirmation in turn.
  for (std::string typed : {"", "\r", "\r\r", "\r\r\r"}) {
    run([&](MemoryTerminal& t) { toNewItem(t).type(typed).function(4); });
    EXPECT_TRUE(screen().shows(6, 1, "XX/XX/XX", 0, colour::White)) << typed.size() << "\n" << screen().dump();
    EXPECT_FALSE(screen().bindingsWhenIdle().byKey[1].has_value());
    // The prompts' bindings for F1 and F4 must be gone once the item grid is back.
    EXPECT_EQ(screen().bindingsWhenIdle().byKey[4], "E");
    EXPECT_TRUE(undated(1));
  }
}

TEST_F(DataEntry, AnItemThatCannotBeWrittenIsToldAndStaysUndated) {
  // Changing calls: 1 the roster opened, 2 grades.dat opened, 3 the item's write.
  faulty.failAt(3, EIO);
  run([](MemoryTerminal& t) { toNewItem(t).enter().enter().enter().function(1); });
  EXPECT_TRUE(faulty.faultHappened());
  EXPECT_TRUE(screen().shows(17, 1, "The item was not saved. Cannot write grades.dat:", colour::Brown))
      << screen().dump();
  EXPECT_TRUE(undated(1));

  faulty.failAt(3, EIO);
  // The x answers the message. The way then leads back to the item grid, not on to the grade grid
  // as after a successful save.
  run([](MemoryTerminal& t) { toNewItem(t).enter().enter().enter().function(1).type("x"); });
  EXPECT_TRUE(screen().shows(6, 1, "XX/XX/XX", 0, colour::White)) << "back on the item grid\n" << screen().dump();
}

}  // namespace
}  // namespace tw
