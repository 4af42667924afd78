#include "common/records/grades.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/records/roster.h"
#include "common/text/numeric.h"
#include "common/text/picture.h"
#include "common/text/text.h"

namespace tw {

namespace {

std::string fieldOf(std::string_view record, RecordField field) {
  return std::string(record.substr(field.offset, field.length));
}

size_t gradeSlotOffset(int slot) { return kGradeSlotLength * static_cast<size_t>(slot - 1); }

}  // namespace

std::string_view initialCategoryName(int category) {
  static constexpr std::string_view names[kCategories] = {
      "Category One", "Category Two",   "Category Three", "Category Four", "Category Five",
      "Category Six", "Category Seven", "Category Eight", "Category Nine", "Category Ten"};
  return category >= 1 && category <= kCategories ? names[category - 1] : std::string_view{};
}

std::string_view initialSubcategoryName(int subcategory) {
  static constexpr std::string_view names[kSubcategories] = {"Homework", "Projects", "Tests", "Miscellaneous"};
  return subcategory >= 1 && subcategory <= kSubcategories ? names[subcategory - 1] : std::string_view{};
}

bool isCategoryInUse(std::string_view name) {
  return name.substr(0, kUnusedCategoryPrefix.size()) != kUnusedCategoryPrefix;
}

bool holdsGrade(std::string_view slot) { return slot != kNoGrade; }

// GradeIndexRecord -----------------------------------------------------------

GradeIndexRecord GradeIndexRecord::initial(int record) {
  int category = (record - 1) / kSubcategories + 1;
  int subcategory = (record - 1) % kSubcategories + 1;
  GradeIndexRecord index;
  index.categoryName = fitToWidth(initialCategoryName(category), gradeIndexField::CategoryName.length);
  index.subcategoryName = fitToWidth(initialSubcategoryName(subcategory), gradeIndexField::SubcategoryName.length);
  index.firstItemRecord =
      fitToWidth(numberText(kItemRecordsPerSubcategory * (record - 1) + 1), gradeIndexField::FirstItemRecord.length);
  return index;
}

GradeIndexRecord GradeIndexRecord::fromBytes(std::string_view bytes) {
  std::string padded = fitToWidth(bytes, kGradeIndexRecordLength);
  GradeIndexRecord index;
  index.categoryName = fieldOf(padded, gradeIndexField::CategoryName);
  index.subcategoryName = fieldOf(padded, gradeIndexField::SubcategoryName);
  index.firstItemRecord = fieldOf(padded, gradeIndexField::FirstItemRecord);
  return index;
}

std::string GradeIndexRecord::toBytes() const {
  return fitToWidth(categoryName, gradeIndexField::CategoryName.length) +
         fitToWidth(subcategoryName, gradeIndexField::SubcategoryName.length) +
         fitToWidth(firstItemRecord, gradeIndexField::FirstItemRecord.length);
}

int GradeIndexRecord::firstItemRecordNumber() const { return wholeNumericValue(firstItemRecord); }

// GradeItemRecord ------------------------------------------------------------

GradeItemRecord GradeItemRecord::undated() {
  GradeItemRecord item;
  item.gradeSlots.clear();
  for (int slot = 1; slot <= kGradeSlots; ++slot) item.gradeSlots += kNoGrade;
  item.weight = fitToWidth("1", gradeItemField::Weight.length);
  return item;
}

namespace {

// Puts a record's bytes into the item's fields, reusing the fields' storage
// (a subcategory read fills 144 items, and a report reads up to 40 of them).
void takeItemBytes(std::string_view bytes, GradeItemRecord& item) {
  // A whole record (what every read gives) is taken as it is; only a short
  // one is copied to be blank-filled.
  std::string padded;
  if (bytes.size() != kGradeItemRecordLength) {
    padded = fitToWidth(bytes, kGradeItemRecordLength);
    bytes = padded;
  }
  auto field = [&](RecordField f) { return bytes.substr(f.offset, f.length); };
  item.itemDate.assign(field(gradeItemField::ItemDate));
  item.gradeSlots.assign(field(gradeItemField::GradeSlots));
  item.comment.assign(field(gradeItemField::Comment));
  item.weight.assign(field(gradeItemField::Weight));
}

}  // namespace

GradeItemRecord GradeItemRecord::fromBytes(std::string_view bytes) {
  GradeItemRecord item;
  takeItemBytes(bytes, item);
  return item;
}

std::string GradeItemRecord::toBytes() const {
  return fitToWidth(itemDate, gradeItemField::ItemDate.length) +
         fitToWidth(gradeSlots, gradeItemField::GradeSlots.length) +
         fitToWidth(comment, gradeItemField::Comment.length) + fitToWidth(weight, gradeItemField::Weight.length);
}

std::string GradeItemRecord::grade(int slot) const {
  if (slot < 1 || slot > kGradeSlots) return {};
  if (gradeSlots.size() == gradeItemField::GradeSlots.length)
    return gradeSlots.substr(gradeSlotOffset(slot), kGradeSlotLength);
  return fitToWidth(gradeSlots, gradeItemField::GradeSlots.length).substr(gradeSlotOffset(slot), kGradeSlotLength);
}

bool GradeItemRecord::setGrade(int slot, std::string_view text) {
  if (slot < 1 || slot > kGradeSlots) return false;
  gradeSlots = fitToWidth(gradeSlots, gradeItemField::GradeSlots.length);
  gradeSlots.replace(gradeSlotOffset(slot), kGradeSlotLength, fitToWidth(text, kGradeSlotLength));
  return true;
}

double GradeItemRecord::weightValue() const { return numericValue(weight); }

// The index file -------------------------------------------------------------

IoResult loadGradeIndex(FileSystem& fs, GradeIndexTable& table) {
  IoError error;
  std::optional<RecordFile> file =
      RecordFile::open(fs, kGradeIndexFile, kGradeIndexRecordLength, RecordFile::Mode::ReadOnly, &error);
  if (!file) return error;
  // All 40 records in one read (every report loads the index afresh).
  std::string all;
  if (IoResult failed = file->readRange(1, kGradeIndexRecords, all)) return failed;
  for (int c = 1; c <= kCategories; ++c) {
    for (int s = 1; s <= kSubcategories; ++s) {
      size_t offset = static_cast<size_t>(gradeIndexRecordNumber(c, s) - 1) * kGradeIndexRecordLength;
      GradeIndexRecord record =
          GradeIndexRecord::fromBytes(std::string_view(all).substr(offset, kGradeIndexRecordLength));
      size_t ci = static_cast<size_t>(c - 1), si = static_cast<size_t>(s - 1);
      table.categoryNames[ci] = record.categoryName;
      table.subcategoryNames[ci][si] = record.subcategoryName;
      table.firstItemRecords[ci][si] = record.firstItemRecordNumber();
    }
  }
  return file->close();
}

IoResult writeCategoryNames(FileSystem& fs, const std::array<std::string, kCategories>& names) {
  IoError error;
  std::optional<RecordFile> file =
      RecordFile::open(fs, kGradeIndexFile, kGradeIndexRecordLength, RecordFile::Mode::ReadWrite, &error);
  if (!file) return error;
  for (int c = 1; c <= kCategories; ++c) {
    for (int s = 1; s <= kSubcategories; ++s) {
      int n = gradeIndexRecordNumber(c, s);
      std::string bytes;
      if (IoResult failed = file->read(n, bytes)) return failed;
      GradeIndexRecord record = GradeIndexRecord::fromBytes(bytes);
      record.categoryName = names[static_cast<size_t>(c - 1)];
      if (IoResult failed = file->write(n, record.toBytes())) return failed;
    }
  }
  return file->close();
}

IoResult writeSubcategoryName(FileSystem& fs, int category, int subcategory, std::string_view name) {
  IoError error;
  std::optional<RecordFile> file =
      RecordFile::open(fs, kGradeIndexFile, kGradeIndexRecordLength, RecordFile::Mode::ReadWrite, &error);
  if (!file) return error;
  int n = gradeIndexRecordNumber(category, subcategory);
  std::string bytes;
  if (IoResult failed = file->read(n, bytes)) return failed;
  GradeIndexRecord record = GradeIndexRecord::fromBytes(bytes);
  record.subcategoryName = fitToWidth(name, gradeIndexField::SubcategoryName.length);
  if (IoResult failed = file->write(n, record.toBytes())) return failed;
  return file->close();
}

// The item file --------------------------------------------------------------

std::optional<GradeItemFile> GradeItemFile::open(FileSystem& fs, IoError* error, RecordFile::Mode mode) {
  std::optional<RecordFile> file = RecordFile::open(fs, kGradeItemFile, kGradeItemRecordLength, mode, error);
  if (!file) return std::nullopt;
  return GradeItemFile(std::move(*file));
}

IoResult GradeItemFile::read(int record, GradeItemRecord& item) const {
  std::string bytes;
  if (IoResult failed = file_.read(record, bytes)) return failed;
  item = GradeItemRecord::fromBytes(bytes);
  return std::nullopt;
}

IoResult GradeItemFile::write(int record, const GradeItemRecord& item) { return file_.write(record, item.toBytes()); }

IoResult GradeItemFile::readSubcategory(int firstRecord, std::vector<GradeItemRecord>& items) const {
  std::string bytes;
  if (IoResult failed = file_.readRange(firstRecord, kItemsInUse, bytes)) {
    items.clear();
    return failed;
  }
  items.resize(kItemsInUse);
  for (size_t k = 0; k < items.size(); ++k)
    takeItemBytes(std::string_view(bytes).substr(k * kGradeItemRecordLength, kGradeItemRecordLength), items[k]);
  return std::nullopt;
}

// The weighted average --------------------------------------------------------

namespace {

// A slot's value. A grade as the grid stores it, one to five digits and
// then blanks, is read here at once (a report reads every slot of the book);
// anything else is read by numericValue. Both give the same whole number.
inline float slotValue(std::string_view slot) {
  unsigned value = 0;
  size_t at = 0;
  for (; at < slot.size(); ++at) {
    unsigned digit = static_cast<unsigned char>(slot[at]) - static_cast<unsigned>('0');
    if (digit >= 10) break;
    value = value * 10 + digit;
  }
  const size_t digits = at;
  while (at < slot.size() && slot[at] == ' ') ++at;
  if (digits > 0 && digits <= kGradeSlotLength && at == slot.size()) return static_cast<float>(value);
  return static_cast<float>(numericValue(slot));
}

// A slot's 5 bytes as one number, the first byte lowest.
inline uint64_t slotWord(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    // Two loads straight into registers (bytes copied into a word on the
    // stack and read back whole would wait for the stores).
    uint32_t low;
    std::memcpy(&low, p, sizeof low);
    return low | static_cast<uint64_t>(static_cast<unsigned char>(p[4])) << 32;
  } else {
    uint64_t word = 0;
    for (int i = static_cast<int>(kGradeSlotLength) - 1; i >= 0; --i)
      word = word << 8 | static_cast<unsigned char>(p[i]);
    return word;
  }
}
constexpr uint64_t kNoGradeWord = 0x2d2d2d2d2dULL;  // "-----"

// The value of a grade of one to three digits and then blanks, as the grid
// stores it, read from the slot's word at once and without branches on the
// digits, which vary from slot to slot; false for any other text (slotValue
// reads those).
inline bool shortGradeValue(uint64_t word, float& value) {
  const unsigned d0 = static_cast<unsigned>(word & 0xff) - '0';
  const unsigned d1 = static_cast<unsigned>(word >> 8 & 0xff) - '0';
  const unsigned d2 = static_cast<unsigned>(word >> 16 & 0xff) - '0';
  const bool two = d1 < 10, three = two && d2 < 10;
  const unsigned digits = 1 + two + three;
  const unsigned one = d0, tens = d0 * 10 + d1, hundreds = tens * 10 + d2;
  value = static_cast<float>(three ? hundreds : two ? tens : one);
  constexpr uint64_t kBlanks = 0x2020202020ULL;
  return (d0 < 10) & (word >> (8 * digits) == kBlanks >> (8 * digits));
}

// One slot into the totals, kept in registers by the loop over an item's slots.
inline void addSlot(std::string_view slot, float weight, float& sum, float& count, float& extraWeight) {
  if (!holdsGrade(slot)) return;
  sum += slotValue(slot) * weight;
  count += 1;
  if (weight > 1) extraWeight += weight - 1;
}

}  // namespace

void WeightedAverage::add(std::string_view slot, double weight) {
  addSlot(slot, static_cast<float>(weight), sum, count, extraWeight);
}

void WeightedAverage::addItem(const GradeItemRecord& item, int firstSlot, int lastSlot) {
  double weight = item.weightValue();
  // The slots are looked at where they lie (a report adds up every slot of the book).
  std::string padded;
  std::string_view slots = item.gradeSlots;
  if (slots.size() != gradeItemField::GradeSlots.length) {
    padded = fitToWidth(slots, gradeItemField::GradeSlots.length);
    slots = padded;
  }
  // The slots' values first, then the totals in slot order: the same single-
  // precision steps as one slot at a time, with the totals kept in registers
  // (a call in the loop, for a grade the short reading does not take, would
  // keep them in memory, and every addition would wait for a store).
  const int first = std::max(firstSlot, 1), last = std::min(lastSlot, kGradeSlots);
  std::array<float, kGradeSlots> values{};
  std::array<bool, kGradeSlots> graded{};
  for (int slot = first; slot <= last; ++slot) {
    const char* at = slots.data() + gradeSlotOffset(slot);
    const uint64_t word = slotWord(at);
    const size_t i = static_cast<size_t>(slot - 1);
    graded[i] = word != kNoGradeWord;
    if (graded[i] && !shortGradeValue(word, values[i])) values[i] = slotValue(std::string_view(at, kGradeSlotLength));
  }
  const float w = static_cast<float>(weight);
  const float extra = w > 1 ? w - 1 : 0;
  float s = sum, c = count, e = extraWeight;
  for (size_t i = static_cast<size_t>(first - 1); i < static_cast<size_t>(std::max(last, 0)); ++i) {
    if (!graded[i]) continue;
    s += values[i] * w;
    c += 1;
    e += extra;
  }
  sum = s;
  count = c;
  extraWeight = e;
}

std::string WeightedAverage::shown(std::string_view notAvailable) const {
  return hasGrades() ? formatPicture(average(), "###.#") : std::string(notAvailable);
}

WeightedAverage averageOf(const std::vector<GradeItemRecord>& items, int firstSlot, int lastSlot) {
  WeightedAverage total;
  total.addItems(items, firstSlot, lastSlot);
  return total;
}

CategoryAverages categoryAveragesOf(const std::array<std::vector<GradeItemRecord>, kSubcategories>& items,
                                    int firstSlot, int lastSlot) {
  CategoryAverages out;
  for (size_t s = 0; s < items.size(); ++s) {
    out.subcategories[s] = averageOf(items[s], firstSlot, lastSlot);
    out.category.add(out.subcategories[s]);
  }
  return out;
}

void WeightedAverage::addItems(const std::vector<GradeItemRecord>& items, int firstSlot, int lastSlot) {
  for (const GradeItemRecord& item : items) addItem(item, firstSlot, lastSlot);
}

WeightedAverage categoryRunningTotalOf(const std::array<std::vector<GradeItemRecord>, kSubcategories>& items,
                                       int firstSlot, int lastSlot) {
  WeightedAverage total;
  for (const std::vector<GradeItemRecord>& subcategory : items) total.addItems(subcategory, firstSlot, lastSlot);
  return total;
}

}  // namespace tw
