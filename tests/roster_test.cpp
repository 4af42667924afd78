// The roster file and the roster table.
#include <gtest/gtest.h>

#include "common/records/roster.h"
#include "tests/accented_names.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

// Tests the layout of a single record first, then the file of 36 such records, and last the table
// that is loaded from the file and sorted for display. The helpers form one path: a few names with
// their slot numbers become the bytes of a whole file, which load writes, opens and turns into a
// table. That table is in slot order, so tests that want names in order sort it themselves. Sizes
// and offsets are written as plain numbers, so that a change to the stored layout fails here.
std::string rosterWith(const std::vector<std::pair<int, std::string>>& students) {
  std::vector<RosterRecord> slots;
  for (int n = 1; n <= kRosterSlots; ++n) slots.push_back(RosterRecord::emptySlot(n));
  for (const auto& [slot, name] : students) slots[static_cast<size_t>(slot - 1)].studentName = fitToWidth(name, 40);
  std::string bytes;
  for (const RosterRecord& r : slots) bytes += r.toBytes();
  return bytes;
}

// Expects a whole roster of 36 slots. loadRosterTable gives back an error if there is one, so
// false means that the table was filled.
RosterTable load(const test::TempFolder& folder, const std::string& bytes) {
  folder.write("roster.dat", bytes);
  std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
  EXPECT_TRUE(roster && roster->holdsAllSlots());
  RosterTable table;
  EXPECT_FALSE(loadRosterTable(*roster, table));
  return table;
}

TEST(RosterRecord, EmptySlotLayout) {
  std::string bytes = RosterRecord::emptySlot(1).toBytes();
  ASSERT_EQ(bytes.size(), 193u);
  // "Student", two blanks and the number are 10 bytes; 183 blanks fill the record to 193.
  EXPECT_EQ(bytes, "Student  1" + std::string(183, ' '));
  EXPECT_EQ(RosterRecord::emptySlot(12).studentName.substr(0, 11), "Student  12");
}

// The widths add up to the record: 40 + 8 + 1 + 40 + 40 + 10 + 14 + 40 = 193, and each field
// starts where the one before it ends. toBytes pads short values itself, as the fields here are
// set without fitToWidth.
TEST(RosterRecord, FieldsAtTheirOffsets) {
  RosterRecord r;
  r.studentName = "Smith, John";
  r.birthDate = "01/15/85";
  r.sex = "M";
  r.streetAddress = "1 Elm St";
  r.cityState = "Springfield, IL";
  r.zipCode = "62701";
  r.telephone = "555-0100";
  r.contactName = "Jane Smith, a name that is far longer than forty characters";
  std::string bytes = r.toBytes();
  ASSERT_EQ(bytes.size(), 193u);
  EXPECT_EQ(bytes.substr(40, 8), "01/15/85");
  EXPECT_EQ(bytes.substr(48, 1), "M");
  EXPECT_EQ(bytes.substr(49, 8), "1 Elm St");
  EXPECT_EQ(bytes.substr(89, 15), "Springfield, IL");
  EXPECT_EQ(bytes.substr(129, 10), "62701     ");
  EXPECT_EQ(bytes.substr(139, 14), "555-0100      ");
  // The last field runs to the end of the record, and its text is cut after 40 characters instead
  // of making the record longer.
  EXPECT_EQ(bytes.substr(153), "Jane Smith, a name that is far longer th");
  EXPECT_EQ(RosterRecord::fromBytes(bytes).toBytes(), bytes);
}

TEST(RosterFile, OnlyExactlyThirtySixSlotsPass) {
  test::TempFolder folder;
  // Sizes of 6947, 6948 and 6949 bytes. A negative extra shortens the good file and a positive one
  // appends a blank. Opening succeeds for all three, so the size has to be asked for separately.
  for (long extra : {-1L, 0L, 1L}) {
    folder.write("roster.dat", rosterWith({}).substr(0, static_cast<size_t>(36 * 193 + std::min(extra, 0L))) +
                                   std::string(static_cast<size_t>(std::max(extra, 0L)), ' '));
    std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->holdsAllSlots(), extra == 0) << extra;
  }
}

TEST(RosterFile, OpeningCreatesAnAbsentFileEmpty) {
  test::TempFolder folder;
  std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
  ASSERT_TRUE(roster);
  // Opening says nothing about the content: the new file has no slots, so code that needs a whole
  // roster must check holdsAllSlots.
  EXPECT_FALSE(roster->holdsAllSlots());
  EXPECT_TRUE(folder.exists("roster.dat"));
  EXPECT_EQ(folder.read("roster.dat"), "");
}

TEST(RosterFile, WritesOnlyItsSlot) {
  test::TempFolder folder;
  folder.write("roster.dat", rosterWith({}));
  std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
  RosterRecord r = RosterRecord::emptySlot(36);
  r.studentName = "Zed, Last";
  ASSERT_FALSE(roster->write(36, r));
  // write gives back an error for a slot out of range, and the size checked below shows that the
  // file did not grow.
  EXPECT_TRUE(roster->write(37, r)) << "no slot after 36";
  std::string bytes = folder.read("roster.dat");
  ASSERT_EQ(bytes.size(), 36u * 193);
  // The last slot starts at 35 * 193 = 6755; all bytes before it must be as they were.
  EXPECT_EQ(bytes.substr(0, 35 * 193), rosterWith({}).substr(0, 35 * 193));
  EXPECT_EQ(bytes.substr(35 * 193, 9), "Zed, Last");
}

TEST(RosterTable, FreshRosterCountsNobody) {
  test::TempFolder folder;
  RosterTable table = load(folder, rosterWith({}));
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(table.highestSlot, 0);
}

// In bytes a blank sorts before a comma and capitals before small letters, so "Adams Zoe" comes
// first and "adams, Amy" last, after Lee. The two equal names keep their slot order, 2 before 4.
TEST(RosterTable, LoadsInSlotOrderThenSortsByBytes) {
  test::TempFolder folder;
  RosterTable table = load(
      folder, rosterWith({{1, "adams, Amy"}, {2, "Adams, Zoe"}, {3, "Lee, Ann"}, {4, "Adams, Zoe"}, {5, "Adams Zoe"}}));
  ASSERT_EQ(table.count(), 5);
  EXPECT_EQ(table.entry(1).slot, 1);
  EXPECT_EQ(table.entry(3).name, fitToWidth("Lee, Ann", 40));
  table.sortByName();
  std::vector<std::pair<std::string, int>> sorted;
  for (int k = 1; k <= table.count(); ++k)
    sorted.emplace_back(withoutTrailingBlanks(table.entry(k).name), table.entry(k).slot);
  EXPECT_EQ(sorted, (std::vector<std::pair<std::string, int>>{
                        {"Adams Zoe", 5}, {"Adams, Zoe", 2}, {"Adams, Zoe", 4}, {"Lee, Ann", 3}, {"adams, Amy", 1}}));
}

TEST(RosterTable, SortsAccentedNamesAmongTheirBaseLettersAndTiesByTheStoredName) {
  struct Case {
    std::vector<std::string> stored;  // in slot order
    std::vector<std::string> sorted;
  };
  // The shared list is stored in reverse, so sorting has to move the names.
  std::vector<std::string> backwards(test::kNamesInListOrder.rbegin(), test::kNamesInListOrder.rend());
  const Case cases[] = {
      {backwards, test::kNamesInListOrder},
      // Names that fold alike: the one stored with the smaller bytes first,
      // whatever the folded names' lengths.
      {{"Zo\u00eb", "Zoe"}, {"Zoe", "Zo\u00eb"}},
      {{"\u00c1vila, Bo", "Avila, Bo"}, {"Avila, Bo", "\u00c1vila, Bo"}},
      {{"\u00e9" + std::string(38, 'x'), "e" + std::string(38, 'x')},
       {"e" + std::string(38, 'x'), "\u00e9" + std::string(38, 'x')}},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    std::vector<std::pair<int, std::string>> slots;
    for (size_t k = 0; k < c.stored.size(); ++k) slots.emplace_back(static_cast<int>(k + 1), c.stored[k]);
    RosterTable table = load(folder, rosterWith(slots));
    table.sortByName();
    std::vector<std::string> sorted;
    for (int k = 1; k <= table.count(); ++k) sorted.push_back(withoutTrailingBlanks(table.entry(k).name));
    EXPECT_EQ(sorted, c.sorted);
  }
}

// Slots 1 and 3 are taken. The count is 2 while highestSlot is 3, so the two must not be used for
// each other: an entry's slot has to be read from the entry, as entry 2 is in slot 3.
TEST(RosterTable, AGapNeverMakesAPhantomStudent) {
  test::TempFolder folder;
  RosterTable table = load(folder, rosterWith({{1, "Able, A"}, {3, "Cole, C"}}));
  EXPECT_EQ(table.count(), 2);
  EXPECT_EQ(table.highestSlot, 3) << "the next student goes after the last one, never over it";
  EXPECT_EQ(table.entry(2).slot, 3);
  EXPECT_FALSE(table.isFull());
}

// A stored name is padded to 40 places; the shown one stops after 38 characters and keeps a single
// blank of the padding if there is room. "Lee, Ann" has 32 blanks behind it and shows one, a name
// that fills all 38 places shows none, and a field of blanks shows one blank.
TEST(RosterTable, DisplayNamesKeepOneTrailingBlank) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {fitToWidth("Lee, Ann", 40), "Lee, Ann "},
      {fitToWidth("Van  Dyke, Al", 40), "Van  Dyke, Al "},  // two blanks inside stay
      {std::string(38, 'x') + "yz", std::string(38, 'x')},
      {std::string(40, ' '), " "},
      // Measured in characters: forty bytes with accents show whole; a
      // name of 39 characters is cut at 38 whatever its bytes.
      {"Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9nice Ann",
       "Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9nice Ann "},
      {"\u00e9" + std::string(38, 'x'), "\u00e9" + std::string(37, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(trimForDisplay(c.name), c.shown) << c.name;
}

}  // namespace
}  // namespace tw
