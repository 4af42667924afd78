// Rosters for the roster screen tests: a file of 36 slots with the given
// students in slots 1, 2, ... and empty slots after them, and reading slots back.
#pragma once

#include <string>
#include <vector>

#include "common/records/roster.h"
#include "tests/support/temp_folder.h"

namespace tw::test {

// Builds rosters in memory, writes them to a test's folder as one run of fixed-length records, and
// cuts single records out again by offset. Names become records, records become the bytes of a
// whole file, and the way back goes from file to slot to record. Reading opens the file's current
// content anew at each call, so a test sees what the code under test has just written. Fields are
// stored padded, so a comparison with one needs fitToWidth as well.
inline RosterRecord studentRecord(const std::string& name, const std::string& telephone = "555-0100") {
  RosterRecord record;
  record.studentName = fitToWidth(name, rosterField::StudentName);
  record.birthDate = fitToWidth("04/01/12", rosterField::BirthDate);
  record.sex = "F";
  record.streetAddress = fitToWidth("12 Elm Street", rosterField::StreetAddress);
  record.cityState = fitToWidth("Dayton, OH", rosterField::CityState);
  record.zipCode = fitToWidth("45402", rosterField::ZipCode);
  record.telephone = fitToWidth(telephone, rosterField::Telephone);
  record.contactName = fitToWidth("Pat " + name, rosterField::ContactName);
  return record;
}

inline std::string rosterBytes(const std::vector<RosterRecord>& students) {
  std::string bytes;
  for (int slot = 1; slot <= kRosterSlots; ++slot) {
    // Slots count from 1 and the vector from 0. An empty vector gives a roster of empty slots, and
    // students past the last slot are left out.
    size_t index = static_cast<size_t>(slot - 1);
    bytes += index < students.size() ? students[index].toBytes() : RosterRecord::emptySlot(slot).toBytes();
  }
  return bytes;
}

inline std::vector<RosterRecord> studentsNamed(const std::vector<std::string>& names) {
  std::vector<RosterRecord> students;
  for (const std::string& name : names) students.push_back(studentRecord(name));
  return students;
}

inline void writeRoster(const TempFolder& folder, const std::vector<RosterRecord>& students) {
  folder.write(kRosterFile, rosterBytes(students));
}

// Slot n as the file holds it now.
inline std::string slotBytes(const TempFolder& folder, int slot) {
  return folder.read(kRosterFile).substr(static_cast<size_t>(slot - 1) * kRosterRecordLength, kRosterRecordLength);
}
inline RosterRecord slotRecord(const TempFolder& folder, int slot) {
  return RosterRecord::fromBytes(slotBytes(folder, slot));
}

}  // namespace tw::test
