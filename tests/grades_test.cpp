#include "common/records/grades.h"

#include <gtest/gtest.h>

#include "common/records/data_folder.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

// The index and the items are found by their place in dataFiles(), so a change of order there
// would break both helpers.
const DataFile& indexFile() { return dataFiles()[2]; }
const DataFile& itemFile() { return dataFiles()[3]; }

// Records are numbered from 1: record 2 of the index begins at byte 38.
std::string recordOf(const std::string& bytes, size_t length, int n) {
  return bytes.substr(length * static_cast<size_t>(n - 1), length);
}

TEST(GradeLayouts, ANewIndexNamesEveryCategoryAndWhereItsItemsBegin) {
  std::string bytes = initialContents(indexFile(), 1996);
  // Ten categories of four subcategories make 40 records, each with two names of 15 and an item
  // number of 8. The numbers go up by 150, so record 12 holds 11 x 150 + 1 = 1651.
  ASSERT_EQ(bytes.size(), 40u * 38u);
  EXPECT_EQ(recordOf(bytes, 38, 1), "Category One   Homework        1      ");
  EXPECT_EQ(recordOf(bytes, 38, 2), "Category One   Projects        151    ");
  EXPECT_EQ(recordOf(bytes, 38, 12), "Category Three Miscellaneous   1651   ");
  EXPECT_EQ(recordOf(bytes, 38, 40), "Category Ten   Miscellaneous   5851   ");
}

TEST(GradeLayouts, ANewItemIsUndatedWithEmptySlotsAndWeightOne) {
  std::string bytes = initialContents(itemFile(), 1996);
  // Each of the 40 subcategories has 150 items. A record is 8 for the date, 36 slots of 5, 80 for
  // the comment and 3 for the weight, 271 in all.
  ASSERT_EQ(bytes.size(), 6000u * 271u);
  std::string expected = "XX/XX/XX";
  for (int i = 0; i < 36; ++i) expected += "-----";
  expected += std::string(80, ' ') + "1  ";
  EXPECT_EQ(recordOf(bytes, 271, 1), expected);
  EXPECT_EQ(recordOf(bytes, 271, 6000), expected);

  GradeItemRecord item = GradeItemRecord::fromBytes(expected);
  EXPECT_TRUE(item.isUndated());
  EXPECT_FALSE(holdsGrade(item.grade(1)));
  EXPECT_DOUBLE_EQ(item.weightValue(), 1);
  EXPECT_EQ(item.toBytes(), expected);
}

TEST(GradeLayouts, ItemRecordNumbering) {
  EXPECT_EQ(gradeIndexRecordNumber(1, 1), 1);
  EXPECT_EQ(gradeIndexRecordNumber(10, 4), 40);
  EXPECT_EQ(gradeItemRecordNumber(1, 1, 1), 1);
  EXPECT_EQ(gradeItemRecordNumber(1, 2, 1), 151);
  EXPECT_EQ(gradeItemRecordNumber(10, 4, 144), 5994);
  EXPECT_EQ(gradeItemRecordNumber(10, 4, 150), 6000);
}

TEST(GradeSlots, MarksAndValues) {
  EXPECT_FALSE(holdsGrade("-----"));
  EXPECT_TRUE(holdsGrade("     "));  // a cleared grade counts as 0
  EXPECT_TRUE(holdsGrade("100  "));
  // Exactly five dashes mark an unused slot; four and a blank already count as a grade.
  EXPECT_TRUE(holdsGrade("---- "));

  GradeItemRecord item = GradeItemRecord::undated();
  ASSERT_TRUE(item.setGrade(1, "85"));
  // A text longer than five is cut to fit and a shorter one filled with blanks, so the slots after
  // it do not shift. Slot 37 does not exist and is refused.
  ASSERT_TRUE(item.setGrade(36, "100.5X"));
  EXPECT_FALSE(item.setGrade(37, "1"));
  EXPECT_EQ(item.grade(1), "85   ");
  EXPECT_EQ(item.grade(36), "100.5");
  EXPECT_EQ(item.grade(2), "-----");
  EXPECT_EQ(item.toBytes().substr(8, 5), "85   ");    // slot 1 at offset 8
  EXPECT_EQ(item.toBytes().substr(183, 5), "100.5");  // slot 36 at offset 5 * 36 + 3
  EXPECT_EQ(item.grade(0), "");

  // XX followed by a slash is enough to make an item undated, whatever the rest says; with dashes
  // instead of slashes the item counts as dated.
  for (const char* date : {"XX/XX/XX", "XX/01/96"}) {
    item.itemDate = date;
    EXPECT_TRUE(item.isUndated()) << date;
  }
  for (const char* date : {"09/15/96", "9/5/96  ", "XX-XX-XX"}) {
    item.itemDate = date;
    EXPECT_FALSE(item.isUndated()) << date;
  }
}

TEST(GradeSlots, CategoriesNamedCatAreNotInUse) {
  EXPECT_FALSE(isCategoryInUse("Category One   "));
  // The first three letters decide, capitals included, so an ordinary word such as this is taken
  // for an unused category while "cat" and a blank name are not.
  EXPECT_FALSE(isCategoryInUse("Cathedral      "));
  EXPECT_TRUE(isCategoryInUse("Reading        "));
  EXPECT_TRUE(isCategoryInUse("cat            "));
  EXPECT_TRUE(isCategoryInUse("               "));
}

class GradeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write(kGradeIndexFile, initialContents(indexFile(), 1996));
    folder.write(kGradeItemFile, initialContents(itemFile(), 1996));
  }
  test::TempFolder folder;
  FileSystem& fs = realFileSystem();
};

TEST_F(GradeFilesTest, TheIndexLoadsIntoTheTable) {
  GradeIndexTable table;
  ASSERT_FALSE(loadGradeIndex(fs, table));
  EXPECT_EQ(table.categoryName(1), "Category One   ");
  EXPECT_EQ(table.subcategoryName(1, 1), "Homework       ");
  EXPECT_EQ(table.firstItemRecord(1, 1), 1);
  EXPECT_EQ(table.categoryName(10), "Category Ten   ");
  EXPECT_EQ(table.subcategoryName(10, 4), "Miscellaneous  ");
  EXPECT_EQ(table.firstItemRecord(10, 4), 5851);
  EXPECT_EQ(table.itemRecord(10, 4, 144), 5994);
}

TEST_F(GradeFilesTest, TheLastRecordOfACategoryGivesItsName) {
  std::string bytes = folder.read(kGradeIndexFile);
  // Only the fourth of the category's records is changed, at byte 38 x 3 = 114, so the name loaded
  // shows which record was used. The new text is 15 long to keep the file's length.
  bytes.replace(38 * 3, 15, "Reading        ");  // record 4 of category 1
  folder.write(kGradeIndexFile, bytes);
  GradeIndexTable table;
  ASSERT_FALSE(loadGradeIndex(fs, table));
  EXPECT_EQ(table.categoryName(1), "Reading        ");
}

TEST_F(GradeFilesTest, RenamingRewritesEveryCategoryNameAndNothingElse) {
  std::array<std::string, kCategories> names;
  for (int c = 1; c <= kCategories; ++c) names[static_cast<size_t>(c - 1)] = std::string(initialCategoryName(c));
  names[2] = "Reading";
  names[9] = "A name much longer than fifteen";
  std::string before = folder.read(kGradeIndexFile);
  ASSERT_FALSE(writeCategoryNames(fs, names));
  std::string after = folder.read(kGradeIndexFile);
  ASSERT_EQ(after.size(), before.size());
  for (int r = 1; r <= 40; ++r) {
    std::string old = recordOf(before, 38, r), now = recordOf(after, 38, r);
    // names[2] is category 3, records 9 to 12, and names[9] is category 10, records 37 to 40,
    // where the long name is cut to 15.
    std::string expectedName = r >= 9 && r <= 12 ? "Reading        " : r >= 37 ? "A name much lon" : old.substr(0, 15);
    EXPECT_EQ(now.substr(0, 15), expectedName) << "record " << r;
    EXPECT_EQ(now.substr(15), old.substr(15)) << "record " << r;
  }
}

TEST_F(GradeFilesTest, AnUndatedItemGetsItsDateWeightAndComment) {
  std::optional<GradeItemFile> file = GradeItemFile::open(fs);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->holdsAllItems());
  GradeItemRecord item;
  ASSERT_FALSE(file->read(5994, item));
  std::string slots = item.gradeSlots;
  item.itemDate = "09/15/96";
  item.weight = "5";
  item.comment = "Chapter 3";
  ASSERT_FALSE(file->write(5994, item));
  GradeItemRecord back;
  ASSERT_FALSE(file->read(5994, back));
  EXPECT_EQ(back.itemDate, "09/15/96");
  EXPECT_EQ(back.gradeSlots, slots);
  EXPECT_EQ(back.comment, "Chapter 3" + std::string(71, ' '));
  EXPECT_EQ(back.weight, "5  ");
  EXPECT_FALSE(back.isUndated());
  // The file is closed before its bytes are read back from the folder.
  ASSERT_FALSE(file->close());
  // Items 145 to 150 after it (the end of the file) are as they were.
  std::string bytes = folder.read(kGradeItemFile);
  EXPECT_EQ(bytes.substr(271 * 5994), initialContents(itemFile(), 1996).substr(271 * 5994));
}

TEST_F(GradeFilesTest, ADamagedFirstItemRecordIsRefusedNotFollowed) {
  std::string bytes = folder.read(kGradeIndexFile);
  // Offset 30 of record 40 is where the last subcategory's first item number is kept. The new
  // number is far past the 6000 records, so following it in a write would make the item file grow.
  bytes.replace(38 * 39 + 30, 8, " 6000000");
  folder.write(kGradeIndexFile, bytes);
  GradeIndexTable table;
  ASSERT_FALSE(loadGradeIndex(fs, table));
  std::optional<GradeItemFile> file = GradeItemFile::open(fs);
  GradeItemRecord item = GradeItemRecord::undated();
  EXPECT_TRUE(file->read(table.itemRecord(10, 4, 1), item));
  EXPECT_TRUE(file->write(table.itemRecord(10, 4, 1), item));
  // Numbers start at 1, so record 0 is refused as well.
  EXPECT_TRUE(file->write(0, item));
  ASSERT_FALSE(file->close());
  EXPECT_EQ(folder.read(kGradeItemFile).size(), 6000u * 271u);
}

TEST_F(GradeFilesTest, AShortIndexGivesAnErrorNotAnEndlessRead) {
  // Ten of the 40 records are left. Loading must report the file by name, and renaming must fail
  // too without making it longer than its 380 bytes.
  folder.write(kGradeIndexFile, folder.read(kGradeIndexFile).substr(0, 38 * 10));
  GradeIndexTable table;
  IoResult failed = loadGradeIndex(fs, table);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->file, kGradeIndexFile);
  std::array<std::string, kCategories> names;
  EXPECT_TRUE(writeCategoryNames(fs, names));
  EXPECT_EQ(folder.read(kGradeIndexFile).size(), 380u);
}

}  // namespace
}  // namespace tw
