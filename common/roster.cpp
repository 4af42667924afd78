/*
 * Turns the fixed-width bytes of a roster slot into a RosterRecord and back, and moves those
 * records to and from disk through RecordFile. Loading the table reads the slots in order, leaves
 * out the placeholders and keeps each name with its slot number, so a sorted entry still leads
 * back to its record. fromBytes and toBytes must list the fields in the same order, since nothing
 * in the bytes marks where a field starts.
 */
#include "common/roster.h"

#include <algorithm>
#include <cerrno>

namespace tw {

bool isEmptySlotName(std::string_view name) { return name.substr(0, 7) == "Student"; }

std::string emptySlotName(int slot) { return "Student  " + std::to_string(slot); }

RosterRecord RosterRecord::emptySlot(int slot) {
  RosterRecord record;
  record.studentName = fitToWidth(emptySlotName(slot), rosterField::StudentName);
  return record;
}

// The fields start at offsets 0, 40, 48, 49, 89, 129, 139 and 153, and the last one ends at 193.
// Fitting the bytes to the full length first keeps each substr inside the string.
RosterRecord RosterRecord::fromBytes(std::string_view bytes) {
  std::string padded = fitToWidth(bytes, kRosterRecordLength);
  std::string_view all = padded;
  RosterRecord record;
  size_t at = 0;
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

// Each field is fitted again because callers can assign strings of any length; one byte too many
// would shift the fields behind it.
std::string RosterRecord::toBytes() const {
  std::string bytes;
  bytes.reserve(kRosterRecordLength);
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

// The file's length is not checked here; a caller learns of a short or overlong file from
// holdsAllSlots().
std::optional<RosterFile> RosterFile::open(FileSystem& fs, IoError* error, RecordFile::Mode mode) {
  std::optional<RecordFile> file = RecordFile::open(fs, kRosterFile, kRosterRecordLength, mode, error);
  if (!file) return std::nullopt;
  return RosterFile(std::move(*file));
}

// On failure the caller's record is left as it was.
IoResult RosterFile::read(int slot, RosterRecord& record) const {
  std::string bytes;
  if (IoResult failed = file_.read(slot, bytes)) return failed;
  record = RosterRecord::fromBytes(bytes);
  return std::nullopt;
}

IoResult RosterFile::write(int slot, const RosterRecord& record) {
  // RecordFile checks only against the file's own length, so this keeps an overlong file from
  // being written past slot 36.
  if (slot < 1 || slot > kRosterSlots) {
    IoError error{kRosterFile, "write", EINVAL, "slot " + std::to_string(slot) + " is not on the roster"};
    return error;
  }
  return file_.write(slot, record.toBytes());
}

// The table is emptied first, and a failed read leaves it with just the students found before that
// slot. Students in slots 1, 2 and 4 give three entries and a highestSlot of 4.
IoResult loadRosterTable(const RosterFile& roster, RosterTable& table) {
  table = RosterTable{};
  for (int slot = 1; slot <= kRosterSlots; ++slot) {
    RosterRecord record;
    if (IoResult failed = roster.read(slot, record)) return failed;
    if (record.isEmpty()) continue;
    table.entries.push_back({record.studentName, slot});
    table.highestSlot = slot;
  }
  return std::nullopt;
}

void RosterTable::sortByName() {
  // std::char_traits<char> compares bytes as unsigned codes, like the
  // original character-by-character comparison; stable keeps equal names in order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

std::string RosterTable::displayName(int k) const { return trimForDisplay(entry(k).name); }

// With the default width, "Ann" followed by 37 blanks becomes "Ann" and one blank; an all-blank
// name becomes a single blank.
std::string trimForDisplay(std::string_view name, size_t width) {
  std::string shown = withoutTrailingBlanks(name.substr(0, width));
  if (shown.size() < width) shown.push_back(' ');
  return shown;
}

}  // namespace tw
