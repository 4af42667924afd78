/*
 * Maps the days of a school year to record numbers, edits the fixed-width day records and counts
 * one student's codes over the year. Changes to the file go through a whole record: it is read,
 * altered in memory and written back. For the summary, loadStudentYear picks one slot out of every
 * record and countAttendance tallies the result, using schoolMonthIndex to find the month. Slot
 * numbers and record numbers both start at 1.
 */
#include "common/records/attendance.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/records/roster.h"
#include "common/text/text.h"

namespace tw {

namespace {

// Adding 100 before the second remainder keeps a negative number in range: 2024 gives "24" and -1
// gives "99".
std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
  return text;
}

}  // namespace

const std::array<CalendarMonth, 12>& schoolYearMonths() {
  static const std::array<CalendarMonth, 12> months = [] {
    constexpr int order[12][2] = {{9, 30}, {10, 31}, {11, 30}, {12, 31}, {1, 31}, {2, 29},
                                  {3, 31}, {4, 30},  {5, 31},  {6, 30},  {7, 31}, {8, 31}};
    std::array<CalendarMonth, 12> table{};
    // The running sum gives September 1, October 31, November 62 and so on to August 336, whose
    // last day is record 366.
    int record = 1;
    for (int i = 0; i < 12; ++i) {
      table[static_cast<size_t>(i)] = CalendarMonth{order[i][0], order[i][1], record};
      record += order[i][1];
    }
    return table;
  }();
  return months;
}

std::optional<CalendarDay> calendarDay(int record) {
  for (const CalendarMonth& month : schoolYearMonths()) {
    // Record 160 falls in February, which starts at 154, so it is day 160 - 154 + 1 = 7.
    if (record >= month.firstRecord && record < month.firstRecord + month.days)
      return CalendarDay{month.month, record - month.firstRecord + 1};
  }
  return std::nullopt;
}

int calendarRecord(int month, int day) {
  for (const CalendarMonth& m : schoolYearMonths()) {
    // The first matching month settles the answer: 02/29 gives 154 + 29 - 1 = 182, and 04/31 gives
    // 0.
    if (m.month == month) return day >= 1 && day <= m.days ? m.firstRecord + day - 1 : 0;
  }
  return 0;
}

std::string calendarDate(int firstYear, int record) {
  std::optional<CalendarDay> day = calendarDay(record);
  // Blanks of the full date width keep the fixed layout when the record is outside the calendar.
  if (!day) return std::string(kAttendanceDateLength, ' ');
  // With firstYear 2023, record 122 is "12/31/23" and record 123 is "01/01/24".
  int year = day->month >= 9 ? firstYear : firstYear + 1;
  return twoDigits(day->month) + "/" + twoDigits(day->day) + "/" + twoDigits(year);
}

int currentSchoolYear(const std::tm& today) {
  int year = today.tm_year + 1900;
  // tm_mon counts from 0, hence the + 1: June 2024 gives 2023, July 2024 gives 2024.
  return today.tm_mon + 1 >= 7 ? year : year - 1;
}

std::string dateKey(std::string_view systemDate) {
  // Fitting to ten characters first keeps the substr positions valid for a short input.
  // "03-15-2024" becomes "03/15/24".
  std::string date = fitToWidth(systemDate, 10);
  return date.substr(0, 2) + "/" + date.substr(3, 2) + "/" + date.substr(8, 2);
}

AttendanceDayRecord AttendanceDayRecord::fresh(std::string_view date) {
  AttendanceDayRecord day;
  day.text = fitToWidth(date, kAttendanceDateLength);
  // 8 date characters and 36 codes of 2 make exactly the 80 of a record.
  for (int slot = 1; slot <= kAttendanceSlots; ++slot) day.text += dayCode::Unset;
  return day;
}

AttendanceDayRecord AttendanceDayRecord::fromBytes(std::string_view bytes) {
  AttendanceDayRecord day;
  day.text = fitToWidth(bytes, kAttendanceRecordLength);
  return day;
}

// The view points into text, so it must not be used after the record is changed or destroyed.
std::string_view AttendanceDayRecord::code(int slot) const {
  if (slot < 1 || slot > kAttendanceSlots) return {};
  return std::string_view(text).substr(attendanceSlotOffset(slot), kDayCodeLength);
}

bool AttendanceDayRecord::setCode(int slot, std::string_view code) {
  if (slot < 1 || slot > kAttendanceSlots) return false;
  // The replacement is exactly as long as what it replaces, so the later slots and the record
  // length do not shift.
  text.replace(attendanceSlotOffset(slot), kDayCodeLength, fitToWidth(code, kDayCodeLength));
  return true;
}

void AttendanceDayRecord::setWholeDay(std::string_view code, int students) {
  // 40 students are treated as 36, and a negative count changes nothing.
  int last = std::clamp(students, 0, kAttendanceSlots);
  for (int slot = 1; slot <= last; ++slot) setCode(slot, code);
}

std::optional<AttendanceFile> AttendanceFile::open(FileSystem& fs, IoError* error, RecordFile::Mode mode) {
  std::optional<RecordFile> file = RecordFile::open(fs, kAttendanceFile, kAttendanceRecordLength, mode, error);
  if (!file) return std::nullopt;
  return AttendanceFile(std::move(*file));
}

IoResult AttendanceFile::read(int record, AttendanceDayRecord& day) const {
  std::string bytes;
  // The bytes go to a local string first, so a failed read leaves day as it was.
  if (IoResult failed = file_.read(record, bytes)) return failed;
  day.text = std::move(bytes);
  return std::nullopt;
}

IoResult AttendanceFile::write(int record, const AttendanceDayRecord& day) { return file_.write(record, day.text); }

IoResult AttendanceFile::readAll(std::vector<AttendanceDayRecord>& days) const {
  days.clear();
  int count = dayCount();
  days.reserve(static_cast<size_t>(count));
  for (int record = 1; record <= count; ++record) {
    AttendanceDayRecord day;
    // On a failure, days keeps the records read before it.
    if (IoResult failed = read(record, day)) return failed;
    days.push_back(std::move(day));
  }
  return std::nullopt;
}

IoResult AttendanceFile::setStudentCode(int record, int slot, std::string_view code) {
  AttendanceDayRecord day;
  if (IoResult failed = read(record, day)) return failed;
  // A refused slot returns before the write, so the file is not touched.
  if (!day.setCode(slot, code))
    return IoError{kAttendanceFile, "write", EINVAL, "slot " + std::to_string(slot) + " is not on the roster"};
  return write(record, day);
}

IoResult AttendanceFile::setWholeDay(int record, std::string_view code, int students) {
  AttendanceDayRecord day;
  if (IoResult failed = read(record, day)) return failed;
  day.setWholeDay(code, students);
  return write(record, day);
}

IoResult loadStudentYear(const AttendanceFile& file, int slot, StudentYear& year) {
  // Cleared before any check, so a failed call leaves an empty year, not the previous student's.
  year.days.clear();
  if (slot < 1 || slot > kAttendanceSlots)
    return IoError{kAttendanceFile, "read", EINVAL, "slot " + std::to_string(slot) + " is not on the roster"};
  int count = file.dayCount();
  std::string bytes;
  // An empty file skips the read and succeeds with no days.
  if (count > 0) {
    if (IoResult failed = file.file_.readRange(1, count, bytes)) return failed;
  }
  year.days.reserve(static_cast<size_t>(count));
  const size_t at = attendanceSlotOffset(slot);
  // d counts from 0 while records count from 1: record 3 is d = 2 and starts at byte 160.
  for (int d = 0; d < count; ++d) {
    std::string_view record =
        std::string_view(bytes).substr(static_cast<size_t>(d) * kAttendanceRecordLength, kAttendanceRecordLength);
    year.days.push_back(
        {std::string(record.substr(0, kAttendanceDateLength)), std::string(record.substr(at, kDayCodeLength))});
  }
  return std::nullopt;
}

int schoolMonthIndex(std::string_view date) {
  // This lets through "00" and "13" to "19", which the range check on month then turns away.
  if (date.size() < 2 || date[0] < '0' || date[0] > '1' || date[1] < '0' || date[1] > '9') return -1;
  int month = (date[0] - '0') * 10 + (date[1] - '0');
  if (month < 1 || month > 12) return -1;
  return (month + 3) % 12;  // 09 -> 0, 12 -> 3, 01 -> 4, 08 -> 11
}

AttendanceTotals countAttendance(const StudentYear& year) {
  using T = AttendanceTotals;
  struct Rule {
    T::Category category;
    std::string_view code, capitals;
  };
  static constexpr Rule kRules[] = {
      {T::Present, "Pr", "PR"},     {T::Tardy, "Ta", "TA"},      {T::Absent, "Ab", "AB"},   {T::HalfDays, "Hd", "HD"},
      {T::Suspensions, "Su", "SU"}, {T::Conference, "Cf", "CF"}, {T::Holidays, "Ho", "HO"},
  };
  T totals;
  for (const StudentYear::Day& day : year.days) {
    if (day.code == dayCode::Unset || day.code == dayCode::NonScheduled) continue;
    int m = schoolMonthIndex(day.date);
    ++totals.total[T::SchoolDays];
    // A day with an unreadable month still counts in the totals, so the twelve months can add up
    // to less than the year.
    if (m >= 0) ++totals.month[static_cast<size_t>(m)][T::SchoolDays];
    for (const Rule& rule : kRules) {
      // "PR" raises the Present total but no Present month cell, while "Pr" raises both. A code
      // that matches no rule has only raised SchoolDays.
      if (day.code == rule.code || day.code == rule.capitals) ++totals.total[rule.category];
      if (day.code == rule.code && m >= 0) ++totals.month[static_cast<size_t>(m)][rule.category];
    }
  }
  return totals;
}

}  // namespace tw
