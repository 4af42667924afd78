#include "common/records/attendance.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/records/data_folder.h"
#include "common/terminal/clock.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

// February has 29 days in every school year, leap or not: record 182 is 02/29/97 and also
// 02/29/27. The record numbers of all dates are thus the same each year. The year changes at
// record 123 (30 + 31 + 30 + 31 = 122 days before it), and 2099 runs over into "00".
TEST(AttendanceCalendar, RecordsAndDatesOfASchoolYear) {
  struct Case {
    int firstYear;
    int record;
    const char* date;
  } cases[] = {
      {1996, 1, "09/01/96"},   {1996, 31, "10/01/96"},  {1996, 122, "12/31/96"}, {1996, 123, "01/01/97"},
      {1996, 154, "02/01/97"}, {1996, 182, "02/29/97"}, {1996, 183, "03/01/97"}, {1996, 366, "08/31/97"},
      {2026, 1, "09/01/26"},   {2026, 182, "02/29/27"}, {2026, 366, "08/31/27"}, {1999, 122, "12/31/99"},
      {1999, 123, "01/01/00"}, {2099, 366, "08/31/00"},
  };
  for (const Case& c : cases) EXPECT_EQ(calendarDate(c.firstYear, c.record), c.date) << c.firstYear << " " << c.record;
}

// The expected number is a plain running count over the months, so it does not lean on the
// conversions under test; October 1, for one, must be 31. A day that does not exist gives record
// 0, and a record outside 1 to 366 gives no day.
TEST(AttendanceCalendar, DaysAndRecordsMatchBothWays) {
  int record = 0;
  for (const CalendarMonth& month : schoolYearMonths()) {
    for (int day = 1; day <= month.days; ++day) {
      ++record;
      ASSERT_EQ(calendarRecord(month.month, day), record);
      std::optional<CalendarDay> back = calendarDay(record);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->month, month.month);
      EXPECT_EQ(back->day, day);
    }
  }
  EXPECT_EQ(record, kAttendanceDays);
  EXPECT_EQ(calendarRecord(2, 29), 182);
  EXPECT_EQ(calendarRecord(2, 30), 0);
  EXPECT_EQ(calendarRecord(13, 1), 0);
  EXPECT_FALSE(calendarDay(0));
  EXPECT_FALSE(calendarDay(367));
}

TEST(AttendanceCalendar, TheCurrentSchoolYearTurnsInJuly) {
  auto on = [](int year, int month) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so July 2026 is stored as 126 and 6.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = 1;
    return currentSchoolYear(t);
  };
  EXPECT_EQ(on(2026, 12), 2026);
  EXPECT_EQ(on(2026, 9), 2026);
  EXPECT_EQ(on(2026, 7), 2026);
  // June still belongs to the school year that began the autumn before, while July already belongs
  // to the coming one.
  EXPECT_EQ(on(2026, 6), 2025);
  EXPECT_EQ(on(2027, 1), 2026);
}

TEST(AttendanceCalendar, TodaysKeyIsTheRecordDateFormat) {
  EXPECT_EQ(dateKey("12-23-2026"), "12/23/26");
  EXPECT_EQ(dateKey("02-29-2000"), "02/29/00");
  FixedClock clock(1997, 1, 5);
  EXPECT_EQ(dateKey(clock.date()), "01/05/97");
}

TEST(AttendanceDayRecord, AFreshDayIsItsDateAndSeventyTwoHyphens) {
  AttendanceDayRecord day = AttendanceDayRecord::fresh("09/01/96");
  EXPECT_EQ(day.text, "09/01/96" + std::string(72, '-'));
  EXPECT_EQ(day.date(), "09/01/96");
  EXPECT_EQ(day.code(1), dayCode::Unset);
}

// Which bytes a change may touch, 0-based, [from, to).
void expectOnlyChanged(const std::string& before, const std::string& after, size_t from, size_t to) {
  // The sizes must agree before the loop, which indexes both texts by the length of the first.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    if (i >= from && i < to) continue;
    EXPECT_EQ(before[i], after[i]) << "byte " << i + 1 << " changed";
  }
}

// Slots 1 and 36 are the two ends of the record: 2 * 1 + 6 = 8 and 2 * 36 + 6 = 78, whose two
// characters are the last of the 80.
TEST(AttendanceDayRecord, OneStudentsCodeChangesOnlyItsTwoCharacters) {
  AttendanceDayRecord day = AttendanceDayRecord::fresh("09/01/96");
  AttendanceDayRecord first = day;
  ASSERT_TRUE(first.setCode(1, dayCode::Present));
  EXPECT_EQ(first.text.substr(8, 2), "Pr");  // characters 9 and 10
  expectOnlyChanged(day.text, first.text, 8, 10);

  AttendanceDayRecord last = day;
  ASSERT_TRUE(last.setCode(36, dayCode::Absent));
  EXPECT_EQ(last.text.substr(78, 2), "Ab");  // characters 79 and 80
  expectOnlyChanged(day.text, last.text, 78, 80);
  EXPECT_EQ(last.code(36), "Ab");

  AttendanceDayRecord outside = day;
  // Slot 0 would fall on byte 6, inside the date, and slot 37 on byte 80, just past the end. Both
  // are refused and the text stays as it was.
  EXPECT_FALSE(outside.setCode(0, "Pr"));
  EXPECT_FALSE(outside.setCode(37, "Pr"));
  EXPECT_EQ(outside.text, day.text);
  EXPECT_EQ(outside.code(37), "");
}

// Twenty slots take 40 characters, bytes 8 to 47. Slot 25 starts at byte 56 and keeps its "Ab". A
// count of 0 changes nothing, and 99 is held to the 36 slots there are.
TEST(AttendanceDayRecord, AWholeDayCoversSlotsOneToTheStudentCountOnly) {
  AttendanceDayRecord day = AttendanceDayRecord::fresh("12/24/96");
  day.setCode(25, "Ab");
  AttendanceDayRecord holiday = day;
  holiday.setWholeDay(dayCode::Holiday, 20);
  std::string twentyHolidays;
  for (int i = 0; i < 20; ++i) twentyHolidays += "Ho";
  EXPECT_EQ(holiday.text.substr(8, 40), twentyHolidays);
  expectOnlyChanged(day.text, holiday.text, 8, 48);  // characters 9 to 48
  EXPECT_EQ(holiday.code(25), "Ab");

  AttendanceDayRecord none = day;
  none.setWholeDay(dayCode::Holiday, 0);
  EXPECT_EQ(none.text, day.text);
  AttendanceDayRecord all = day;
  all.setWholeDay(dayCode::Conference, 99);
  EXPECT_EQ(all.date(), "12/24/96");
  for (int slot = 1; slot <= 36; ++slot) EXPECT_EQ(all.code(slot), "Cf");
}

// Each test starts from a new file of 366 unset days for 1996-97, which is why record 183 reads
// back as 03/01/97.
class AttendanceFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.write(kAttendanceFile, initialContents(dataFiles()[1], 1996)); }
  test::TempFolder folder;
  FileSystem& fs = realFileSystem();
};

TEST_F(AttendanceFileTest, ChangesAreWrittenAtOnceAndTouchOnlyTheirBytes) {
  std::string before = folder.read(kAttendanceFile);
  {
    // The inner block closes both handles before the bytes are read again for the final
    // comparison.
    std::optional<AttendanceFile> file = AttendanceFile::open(fs);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->holdsAllDays());
    ASSERT_FALSE(file->setStudentCode(183, 5, dayCode::Tardy));
    ASSERT_FALSE(file->setWholeDay(92, dayCode::Holiday, 3));
    // Seen by a second reader before the first is closed: nothing is buffered.
    std::optional<AttendanceFile> reader = AttendanceFile::open(fs, nullptr, RecordFile::Mode::ReadOnly);
    AttendanceDayRecord day;
    ASSERT_FALSE(reader->read(183, day));
    EXPECT_EQ(day.date(), "03/01/97");
    EXPECT_EQ(day.code(5), "Ta");
  }
  std::string after = folder.read(kAttendanceFile);
  size_t record183 = 182 * 80, record92 = 91 * 80;
  EXPECT_EQ(after.substr(record183 + 2 * 5 + 6, 2), "Ta");
  EXPECT_EQ(after.substr(record92 + 8, 6), "HoHoHo");
  // The expected file is the old one with just the two edits made by hand, so equality also proves
  // that no other byte moved.
  std::string expected = before;
  expected.replace(record183 + 16, 2, "Ta");
  expected.replace(record92 + 8, 6, "HoHoHo");
  EXPECT_EQ(after, expected);
}

// The file has 8030 bytes: 100 whole records and 30 bytes that count as no day. Record 101 is
// refused although it has begun, and readAll takes the whole records without an error. The last of
// them is 12/09/96, since December 1 is record 92.
TEST_F(AttendanceFileTest, AShortFileIsNeverReadOrWrittenPastItsEnd) {
  std::string whole = folder.read(kAttendanceFile);
  folder.write(kAttendanceFile, whole.substr(0, 100 * 80 + 30));  // 100 whole records and a piece
  std::optional<AttendanceFile> file = AttendanceFile::open(fs);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->holdsAllDays());
  EXPECT_EQ(file->dayCount(), 100);
  AttendanceDayRecord day;
  EXPECT_TRUE(file->read(101, day));
  EXPECT_TRUE(file->setStudentCode(366, 1, "Pr"));
  // Record 1 exists here, so it is the slot that is refused.
  EXPECT_TRUE(file->setStudentCode(1, 37, "Pr"));
  std::vector<AttendanceDayRecord> days;
  EXPECT_FALSE(file->readAll(days));
  EXPECT_EQ(days.size(), 100u);
  EXPECT_EQ(days.back().date(), "12/09/96");
  ASSERT_FALSE(file->close());
  // The refused writes must leave the odd 30 bytes at the end in place too, neither cut off nor
  // filled up.
  EXPECT_EQ(folder.read(kAttendanceFile), whole.substr(0, 100 * 80 + 30));
}

TEST_F(AttendanceFileTest, AMissingFileIsNotCreatedByOpening) {
  folder.write(kAttendanceFile, "");
  std::remove(kAttendanceFile);
  IoError error;
  // Opening must fail and not make an empty file, which would hide that the year's records are
  // gone.
  EXPECT_FALSE(AttendanceFile::open(fs, &error));
  EXPECT_EQ(error.message(), "Cannot open attend.dat: No such file or directory");
  EXPECT_FALSE(folder.exists(kAttendanceFile));
}

}  // namespace
}  // namespace tw
