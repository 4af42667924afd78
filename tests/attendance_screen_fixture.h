// What the attendance screen tests share: a roster of named students, an
// "attend.dat" for the school year 2026-27 written straight as bytes with the
// codes a test puts in, and a run of the attendance menu as kelo enters it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/records/attendance.h"
#include "common/screens/pages.h"
#include "common/screens/screen.h"
#include "main/attendance_menu.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"
#include "tests/support/screen_places.h"

namespace tw::test {

// A day code put into the fixture: record, roster slot, code.
struct PutCode {
  int record;
  int slot;
  const char* code;
};

class AttendanceScreens : public ::testing::Test, protected ScreenBench {
 protected:
  // Students in slots 1, 2, ... in the order given; the table sorted by name as the main menu sorts it.
  void useStudents(const std::vector<std::string>& names) {
    writeRoster(folder, studentsNamed(names));
    std::optional<RosterFile> opened = RosterFile::open(p.fs);
    ASSERT_TRUE(opened);
    roster.emplace(std::move(*opened));
    ASSERT_FALSE(loadRosterTable(*roster, table));
    table.sortByName();
  }

  // Records 1 to 366 dated for 2026-27, every slot "--" but the codes given.
  void writeYear(const std::vector<PutCode>& codes = {}) {
    std::string bytes;
    for (int record = 1; record <= kAttendanceDays; ++record)
      bytes += calendarDate(2026, record) + std::string(2 * kAttendanceSlots, '-');
    for (const PutCode& c : codes) bytes.replace(offset(c.record, c.slot), 2, c.code);
    folder.write(kAttendanceFile, bytes);
  }
  static size_t offset(int record, int slot) {
    return static_cast<size_t>(record - 1) * kAttendanceRecordLength + attendanceSlotOffset(slot);
  }
  std::string record(int n) const {
    return folder.read(kAttendanceFile)
        .substr(static_cast<size_t>(n - 1) * kAttendanceRecordLength, kAttendanceRecordLength);
  }

  // Opens "attend.dat" as the main menu does (a test may arm the file system after this).
  void openAttendance() {
    std::string notice;
    attendance = openAttendanceFile(p.fs, &notice);
    ASSERT_TRUE(attendance) << notice;
  }

  // Runs the attendance menu on a platform (the bench's own, or a fresh screen's)
  // until it returns or waits for a key that the script does not have.
  void run(Platform& on) {
    if (!attendance) openAttendance();
    on.term.bindStandardKeys();
    MainSession session{on, *roster, table};
    returned = runUntilIdle([&] { attendanceMenu(session, *attendance); });
  }
  void run() { run(p); }

  std::optional<RosterFile> roster;
  RosterTable table;
  std::optional<AttendanceFile> attendance;
  bool returned = false;
};

// The record of a page whose cell is shown black on white (0 when none, -1 when more than one).
inline int highlightedRecord(const MemoryTerminal& term, const CellPage& page) {
  std::vector<Position> places;
  for (int r = page.first; r <= page.last; ++r) places.push_back(page.place(r));
  const int k = highlightedOf(term, places);
  return k > 0 ? page.first + k - 1 : k;
}

}  // namespace tw::test
