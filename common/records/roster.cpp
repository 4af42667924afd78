/*
 * Turns the fixed-width slots of the roster file into RosterRecord values and back, and builds the
 * table of names that the student lists show. A slot's bytes go from RosterFile::read through
 * fromBytes; loadRosterTable keeps the slots that hold a student, and sortByName then reorders
 * them while each entry keeps its slot number. That number, not the place in the table, leads back
 * to the record.
 */
#include "common/records/roster.h"

#include <algorithm>
#include <cerrno>

#include "common/text/fold.h"

namespace tw {

// A name shorter than seven bytes is compared whole and so is not empty; "Students" counts as
// empty too.
bool isEmptySlotName(std::string_view name) { return name.substr(0, 7) == "Student"; }

std::string emptySlotName(int slot) { return "Student  " + std::to_string(slot); }

RosterRecord RosterRecord::emptySlot(int slot) {
  RosterRecord record;
  record.studentName = fitToWidth(emptySlotName(slot), rosterField::StudentName);
  return record;
}

RosterRecord RosterRecord::fromBytes(std::string_view bytes) {
  // The eight widths add up to 193, so at this length no take() below starts past the end.
  std::string padded = fitToWidth(bytes, kRosterRecordLength);
  std::string_view all = padded;
  RosterRecord record;
  size_t at = 0;
  // Each call starts where the last one ended, so the calls must follow the file's layout:
  // birthDate begins at byte 40, contactName at 153.
  auto take = [&](std::string& field, size_t width) {
    field = std::string(all.substr(at, width));
    at += width;
  };
  take(record.studentName, rosterField::StudentName);
  take(record.birthDate, rosterField::BirthDate);
  take(record.sex, rosterField::Sex);
  take(record.streetAddress, rosterField::StreetAddress);
  take(record.cityState, rosterField::CityState);
  take(record.zipCode, rosterField::ZipCode);
  take(record.telephone, rosterField::Telephone);
  take(record.contactName, rosterField::ContactName);
  return record;
}

std::string RosterRecord::toBytes() const {
  std::string bytes;
  bytes.reserve(kRosterRecordLength);
  // Same order as in fromBytes. Each field is fitted again because a caller may have set a text of
  // another length, which would shift all the fields after it.
  bytes += fitToWidth(studentName, rosterField::StudentName);
  bytes += fitToWidth(birthDate, rosterField::BirthDate);
  bytes += fitToWidth(sex, rosterField::Sex);
  bytes += fitToWidth(streetAddress, rosterField::StreetAddress);
  bytes += fitToWidth(cityState, rosterField::CityState);
  bytes += fitToWidth(zipCode, rosterField::ZipCode);
  bytes += fitToWidth(telephone, rosterField::Telephone);
  bytes += fitToWidth(contactName, rosterField::ContactName);
  return bytes;
}

std::optional<RosterFile> RosterFile::open(FileSystem& fs, IoError* error, RecordFile::Mode mode) {
  std::optional<RecordFile> file = RecordFile::open(fs, kRosterFile, kRosterRecordLength, mode, error);
  if (!file) return std::nullopt;
  return RosterFile(std::move(*file));
}

IoResult RosterFile::read(int slot, RosterRecord& record) const {
  std::string bytes;
  // A result that holds a value is a failure; record is then left as it was.
  if (IoResult failed = file_.read(slot, bytes)) return failed;
  record = RosterRecord::fromBytes(bytes);
  return std::nullopt;
}

IoResult RosterFile::write(int slot, const RosterRecord& record) {
  // Slots 0 and 37 are refused here, before the file is touched.
  if (slot < 1 || slot > kRosterSlots) {
    IoError error{kRosterFile, "write", EINVAL, "slot " + std::to_string(slot) + " is not on the roster"};
    return error;
  }
  return file_.write(slot, record.toBytes());
}

IoResult loadRosterTable(const RosterFile& roster, RosterTable& table) {
  table = RosterTable{};
  for (int slot = 1; slot <= kRosterSlots; ++slot) {
    RosterRecord record;
    // On a failure the table keeps the entries read so far, so the caller must look at the result
    // before using it.
    if (IoResult failed = roster.read(slot, record)) return failed;
    if (record.isEmpty()) continue;
    table.entries.push_back({record.studentName, slot});
    // Slots come in rising order, so the last student sets it: students in slots 1, 2 and 5 give a
    // count of 3 and a highestSlot of 5.
    table.highestSlot = slot;
  }
  return std::nullopt;
}

namespace {

// Compares as if both texts went on with blanks for ever: names of 40 bytes
// compare as they are, and a folded name that came out shorter ("Zoë" as
// "Zoe") stands where its blank-filled form would.
int compareBlankFilled(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  if (int c = a.substr(0, common).compare(b.substr(0, common))) return c;
  std::string_view longer = a.size() > b.size() ? a.substr(common) : b.substr(common);
  // The first non-blank byte of the longer text's tail decides: for "Ann" and "Ann B" it is 'B',
  // above a blank, so "Ann" comes first. Unsigned, so that bytes over 127 also rank above a blank.
  for (unsigned char ch : longer)
    if (ch != ' ') return (ch < ' ') == (a.size() > b.size()) ? -1 : 1;
  return 0;
}

}  // namespace

void RosterTable::sortByName() {
  // Names compare with their accents folded, byte by byte (so "Ávila" stands
  // beside "Avila" and ASCII names keep the order of their codes), then as
  // stored; stable keeps equal names in the order they had.
  struct Keyed {
    std::string folded;
    Entry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  // The braces evaluate from left to right, so the name is folded before its entry is moved away.
  for (Entry& e : entries) keyed.push_back({foldAccents(e.name), std::move(e)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (int c = compareBlankFilled(a.folded, b.folded)) return c < 0;
    return a.entry.name < b.entry.name;
  });
  for (size_t k = 0; k < keyed.size(); ++k) entries[k] = std::move(keyed[k].entry);
}

std::string RosterTable::displayName(int k) const { return trimForDisplay(entry(k).name); }

std::string trimForDisplay(std::string_view name, size_t width) {
  std::string shown = withoutTrailingBlanks(firstCells(name, width));
  // "Ann" becomes "Ann " while a name of 38 cells gets no blank at the default width.
  if (cellCount(shown) < width) shown.push_back(' ');
  return shown;
}

}  // namespace tw
