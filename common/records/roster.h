// "roster.dat": 36 student slots of 193 bytes, and the roster table, the
// students' names in name order with the slot each came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/records/record_file.h"
#include "common/text/text.h"

namespace tw {

constexpr const char* kRosterFile = "roster.dat";
constexpr int kRosterSlots = 36;
constexpr size_t kRosterRecordLength = 193;

// Field widths, in the order the fields stand in the record.
namespace rosterField {
constexpr size_t StudentName = 40;
constexpr size_t BirthDate = 8;
constexpr size_t Sex = 1;
constexpr size_t StreetAddress = 40;
constexpr size_t CityState = 40;
constexpr size_t ZipCode = 10;
constexpr size_t Telephone = 14;
constexpr size_t ContactName = 40;
}  // namespace rosterField

// A slot whose name begins with "Student" (exactly, case-sensitive) is empty.
bool isEmptySlotName(std::string_view name);
// What an empty slot n holds as its name: "Student" then n with a blank for
// its sign ("Student  1", "Student  12").
std::string emptySlotName(int slot);

// One slot. Every field is kept at its full width, blanks included.
struct RosterRecord {
  std::string studentName = std::string(rosterField::StudentName, ' ');
  std::string birthDate = std::string(rosterField::BirthDate, ' ');
  std::string sex = std::string(rosterField::Sex, ' ');
  std::string streetAddress = std::string(rosterField::StreetAddress, ' ');
  std::string cityState = std::string(rosterField::CityState, ' ');
  std::string zipCode = std::string(rosterField::ZipCode, ' ');
  std::string telephone = std::string(rosterField::Telephone, ' ');
  std::string contactName = std::string(rosterField::ContactName, ' ');

  // The empty slot n as a new roster holds it.
  static RosterRecord emptySlot(int slot);
  static RosterRecord fromBytes(std::string_view bytes);  // 193 bytes
  std::string toBytes() const;                            // 193 bytes, every field fitted to its width
  bool isEmpty() const { return isEmptySlotName(studentName); }
};

class RosterFile {
 public:
  // Opens "roster.dat" for reading and writing; an absent file is created
  // empty (and so fails holdsAllSlots()). A reader that must change nothing
  // opens it ReadOnly.
  static std::optional<RosterFile> open(FileSystem& fs, IoError* error = nullptr,
                                        RecordFile::Mode mode = RecordFile::Mode::CreateIfMissing);
  // True when the file is exactly 36 slots long, no byte more or less.
  bool holdsAllSlots() const { return file_.holdsExactly(kRosterSlots); }
  IoResult read(int slot, RosterRecord& record) const;
  IoResult write(int slot, const RosterRecord& record);
  IoResult close() { return file_.close(); }

 private:
  explicit RosterFile(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
};

// The students of the roster, in the order of their slots until sorted.
struct RosterTable {
  struct Entry {
    std::string name;  // the 40-character name as read, blanks included
    int slot = 0;      // the roster record it came from
  };
  std::vector<Entry> entries;
  // The highest slot that holds a student: the next student goes in the slot
  // after it, and a whole-day attendance code covers slots 1 to it. With the
  // slots filled without gaps (as adding students keeps them) it equals the
  // number of entries.
  int highestSlot = 0;

  int count() const { return static_cast<int>(entries.size()); }
  const Entry& entry(int k) const { return entries.at(static_cast<size_t>(k - 1)); }  // 1-based
  bool isFull() const { return highestSlot >= kRosterSlots; }

  // Orders the entries by their full names with the accents folded to their
  // letters ("Ávila" beside "Avila", "Çelik" among the C's), byte by byte
  // (capitals before small letters, a blank before any letter), names that
  // fold alike by the names as stored; equal names keep their order.
  void sortByName();
  // Entry k's name as the student lists show it.
  std::string displayName(int k) const;
};

// Reads slots 1 to 36. A slot whose name is a placeholder is not a student,
// wherever it stands; a damaged file with a gap never makes a phantom entry.
IoResult loadRosterTable(const RosterFile& roster, RosterTable& table);

// A name as student lists show it: its first `width` characters (cells, not
// bytes) with the trailing blanks dropped and one blank kept; a name that
// fills the width stays whole.
std::string trimForDisplay(std::string_view name, size_t width = 38);

}  // namespace tw
