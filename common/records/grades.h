// "grades.idx" (the grade index) and "grades.dat" (one record per graded item).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/record_file.h"

namespace tw {

constexpr const char* kGradeIndexFile = "grades.idx";
constexpr int kGradeIndexRecords = 40;
constexpr size_t kGradeIndexRecordLength = 38;

constexpr const char* kGradeItemFile = "grades.dat";
constexpr int kGradeItemRecords = 6000;
constexpr size_t kGradeItemRecordLength = 271;

// 10 categories of 4 subcategories; each subcategory owns 150 consecutive
// item records, of which the grade screens use the first 144.
constexpr int kCategories = 10;
constexpr int kSubcategories = 4;
constexpr int kItemRecordsPerSubcategory = 150;
constexpr int kItemsInUse = 144;

struct RecordField {
  size_t offset;
  size_t length;
};

namespace gradeIndexField {
constexpr RecordField CategoryName{0, 15};
constexpr RecordField SubcategoryName{15, 15};
constexpr RecordField FirstItemRecord{30, 8};
}  // namespace gradeIndexField

namespace gradeItemField {
constexpr RecordField ItemDate{0, 8};
constexpr RecordField GradeSlots{8, 180};  // 36 slots of 5; slot n at offset 5n + 3
constexpr RecordField Comment{188, 80};
constexpr RecordField Weight{268, 3};
}  // namespace gradeItemField

constexpr int kGradeSlots = 36;
constexpr size_t kGradeSlotLength = 5;

constexpr std::string_view kNoGrade = "-----";             // a slot holding no grade
constexpr std::string_view kUndatedItemDate = "XX/XX/XX";  // the date of an item not yet used
constexpr std::string_view kUndatedPrefix = "XX/";
constexpr std::string_view kUnusedCategoryPrefix = "Cat";

// Index record of subcategory s of category c: 4 (c - 1) + s.
constexpr int gradeIndexRecordNumber(int category, int subcategory) { return 4 * (category - 1) + subcategory; }
// Item record of item k of (c, s) as a new index numbers them:
// 600 (c - 1) + 150 (s - 1) + k.
constexpr int gradeItemRecordNumber(int category, int subcategory, int item) {
  return kItemRecordsPerSubcategory * (gradeIndexRecordNumber(category, subcategory) - 1) + item;
}

// The names a new grade book has: "Category One" to "Category Ten", and
// "Homework", "Projects", "Tests", "Miscellaneous" in every category.
std::string_view initialCategoryName(int category);
std::string_view initialSubcategoryName(int subcategory);

// A category whose name begins with "Cat" is not yet in use.
bool isCategoryInUse(std::string_view name);
// A slot of exactly "-----" holds no grade; anything else (five blanks too) is one.
bool holdsGrade(std::string_view slot);

struct GradeIndexRecord {
  std::string categoryName = std::string(gradeIndexField::CategoryName.length, ' ');
  std::string subcategoryName = std::string(gradeIndexField::SubcategoryName.length, ' ');
  std::string firstItemRecord = std::string(gradeIndexField::FirstItemRecord.length, ' ');

  // Record r (1 to 40) as a new index holds it.
  static GradeIndexRecord initial(int record);
  static GradeIndexRecord fromBytes(std::string_view bytes);
  std::string toBytes() const;  // 38 bytes, every field fitted to its width
  int firstItemRecordNumber() const;
};

struct GradeItemRecord {
  std::string itemDate = std::string(kUndatedItemDate);
  std::string gradeSlots = std::string(gradeItemField::GradeSlots.length, ' ');
  std::string comment = std::string(gradeItemField::Comment.length, ' ');
  std::string weight = std::string(gradeItemField::Weight.length, ' ');

  // An item as a new grade book holds it: undated, 36 times "-----",
  // 80 blanks of comment, weight "1".
  static GradeItemRecord undated();
  static GradeItemRecord fromBytes(std::string_view bytes);
  std::string toBytes() const;  // 271 bytes, every field fitted to its width

  bool isUndated() const { return itemDate.substr(0, kUndatedPrefix.size()) == kUndatedPrefix; }
  // The 5 characters of roster slot n's grade (empty outside 1 to 36).
  std::string grade(int slot) const;
  // Puts the text (cut or blank-filled to 5) in slot n; false outside 1 to 36.
  bool setGrade(int slot, std::string_view text);
  double weightValue() const;
};

// The index in memory, as the grade screens use it.
struct GradeIndexTable {
  std::array<std::string, kCategories> categoryNames;  // 15 characters each, as read
  std::array<std::array<std::string, kSubcategories>, kCategories> subcategoryNames;
  std::array<std::array<int, kSubcategories>, kCategories> firstItemRecords{};

  // 1-based category and subcategory.
  const std::string& categoryName(int c) const { return categoryNames.at(static_cast<size_t>(c - 1)); }
  const std::string& subcategoryName(int c, int s) const {
    return subcategoryNames.at(static_cast<size_t>(c - 1)).at(static_cast<size_t>(s - 1));
  }
  int firstItemRecord(int c, int s) const {
    return firstItemRecords.at(static_cast<size_t>(c - 1)).at(static_cast<size_t>(s - 1));
  }
  // The record of item k (1 to 144) of (c, s): first item record + k - 1.
  int itemRecord(int c, int s, int k) const { return firstItemRecord(c, s) + k - 1; }
};

// Reads records 1 to 40 in order; a category's name is taken from each of its
// records, so the last (record 4c) is the one that counts.
IoResult loadGradeIndex(FileSystem& fs, GradeIndexTable& table);
// Puts names[c - 1] (blank-filled or cut to 15) into the four records of
// every category c, each record read and written back whole with its other
// two fields as they were.
IoResult writeCategoryNames(FileSystem& fs, const std::array<std::string, kCategories>& names);
// Puts the name (blank-filled or cut to 15) into the record of subcategory s
// of category c, read and written back whole with its other two fields as they were.
IoResult writeSubcategoryName(FileSystem& fs, int category, int subcategory, std::string_view name);

// The open grade item file. Records outside the file are refused, so a
// damaged first item record never reads or writes past its end.
class GradeItemFile {
 public:
  // The file must exist (the reset creates it).
  static std::optional<GradeItemFile> open(FileSystem& fs, IoError* error = nullptr,
                                           RecordFile::Mode mode = RecordFile::Mode::ReadWrite);
  bool holdsAllItems() const { return file_.holdsExactly(kGradeItemRecords); }
  IoResult read(int record, GradeItemRecord& item) const;
  IoResult write(int record, const GradeItemRecord& item);
  // Items 1 to 144 of a subcategory (records firstRecord to firstRecord + 143)
  // in one sequential read; items[0] is item 1.
  IoResult readSubcategory(int firstRecord, std::vector<GradeItemRecord>& items) const;
  IoResult close() { return file_.close(); }

 private:
  explicit GradeItemFile(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
};

// The weighted average behind every grade report: for each slot that holds
// a grade, value x weight is added to the sum, 1 to the count, and weight - 1
// to the extra weight when the weight is above 1. The average is
// sum / (count + extra weight), shown only when the count is above 0. A weight
// below 1 (a weight text that is not a number reads as 0) adds nothing to the
// sum and still 1 to the divisor. The totals are single precision.
struct WeightedAverage {
  float sum = 0;
  float count = 0;
  float extraWeight = 0;

  // One slot (5 characters) of an item of this weight value; "-----" adds nothing.
  void add(std::string_view slot, double weight);
  // The grade slots of roster slots firstSlot to lastSlot of the item.
  void addItem(const GradeItemRecord& item, int firstSlot, int lastSlot);
  // The same for each item in turn, one running total (as the summary by
  // category adds up a category, subcategory after subcategory).
  void addItems(const std::vector<GradeItemRecord>& items, int firstSlot, int lastSlot);
  void add(const WeightedAverage& other) {
    sum += other.sum;
    count += other.count;
    extraWeight += other.extraWeight;
  }
  bool hasGrades() const { return count > 0; }
  float average() const { return sum / (count + extraWeight); }
  // Through "###.#", or notAvailable ("N/A", "  N/A") when there is no grade.
  std::string shown(std::string_view notAvailable) const;
};

// The weighted average over roster slots firstSlot to lastSlot of items.
WeightedAverage averageOf(const std::vector<GradeItemRecord>& items, int firstSlot, int lastSlot);

// The averages of one category over roster slots firstSlot to lastSlot: one
// per subcategory (items 1 to 144 of each, dated or not) and the category's
// own, from the four subcategories' totals added together (as the category
// report and the student summary take it).
struct CategoryAverages {
  std::array<WeightedAverage, kSubcategories> subcategories;
  WeightedAverage category;

  const WeightedAverage& subcategory(int s) const { return subcategories.at(static_cast<size_t>(s - 1)); }
};
// items[s - 1]: the items of subcategory s.
CategoryAverages categoryAveragesOf(const std::array<std::vector<GradeItemRecord>, kSubcategories>& items,
                                    int firstSlot, int lastSlot);

// A category's average as the summary by category takes it: one running total
// (addItems) over the items of its four subcategories in turn. In single precision that
// can differ in the last place from the four subcategories' totals added
// together (CategoryAverages::category), and so round the other way.
WeightedAverage categoryRunningTotalOf(const std::array<std::vector<GradeItemRecord>, kSubcategories>& items,
                                       int firstSlot, int lastSlot);

}  // namespace tw
