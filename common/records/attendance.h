// "attend.dat": one 80-byte record for every day of the school year.
#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/record_file.h"

namespace tw {

constexpr const char* kAttendanceFile = "attend.dat";
constexpr int kAttendanceDays = 366;
constexpr size_t kAttendanceRecordLength = 80;

// A record: the date "MM/DD/YY" (offset 0), then 36 slots of a two-character
// day code, slot n at offset 2n + 6 (characters 2n + 7 and 2n + 8, 1-based).
constexpr size_t kAttendanceDateLength = 8;
constexpr size_t kDayCodeLength = 2;
constexpr int kAttendanceSlots = 36;
constexpr size_t attendanceSlotOffset(int slot) { return 2 * static_cast<size_t>(slot) + 6; }

// The codes a slot holds, compared exactly (case-sensitive).
namespace dayCode {
constexpr std::string_view Unset = "--";
constexpr std::string_view Present = "Pr";
constexpr std::string_view Tardy = "Ta";
constexpr std::string_view Absent = "Ab";
constexpr std::string_view HalfDay = "Hd";
constexpr std::string_view Conference = "Cf";
constexpr std::string_view Holiday = "Ho";
constexpr std::string_view NonScheduled = "Ns";
constexpr std::string_view Suspension = "Su";
}  // namespace dayCode

// The calendar of a school year: 1 September of its first year to 31 August
// of the next, every day a record, and February always 29 days, so that
// every file has 366 records and the same record numbers for the same day.
struct CalendarMonth {
  int month;        // 1-12
  int days;         // 30, 31, or 29 for February
  int firstRecord;  // record number of the month's first day
};
const std::array<CalendarMonth, 12>& schoolYearMonths();  // September first

struct CalendarDay {
  int month;  // 1-12
  int day;    // 1-31
};
// The day of record n (1 to 366); nullopt outside the calendar.
std::optional<CalendarDay> calendarDay(int record);
// The record of a day (02/29 included in every year); 0 when there is none.
int calendarRecord(int month, int day);
// Record n's date "MM/DD/YY" in the school year that begins in September of
// firstYear: YY of firstYear for September to December, of the next year for
// January to August.
std::string calendarDate(int firstYear, int record);

// The school year a date lies in, by the year it starts: from July to
// December the one starting this September, from January to June the one
// that started last September.
int currentSchoolYear(const std::tm& today);

// Today's date as the records hold dates: the system date "MM-DD-YYYY" as
// "MM/DD/YY".
std::string dateKey(std::string_view systemDate);

// One day's record, kept as its 80 characters.
struct AttendanceDayRecord {
  std::string text = std::string(kAttendanceRecordLength, ' ');

  // A day as a new file holds it: the date and 36 times "--".
  static AttendanceDayRecord fresh(std::string_view date);
  // 80 bytes (cut or blank-filled to 80 otherwise).
  static AttendanceDayRecord fromBytes(std::string_view bytes);

  std::string_view date() const { return std::string_view(text).substr(0, kAttendanceDateLength); }
  // The code in the slot of roster record `slot` (1 to 36); empty outside that.
  std::string_view code(int slot) const;
  // Puts the code (cut or blank-filled to two characters) in one slot;
  // false (nothing changed) for a slot outside 1 to 36.
  bool setCode(int slot, std::string_view code);
  // Puts the code in slots 1 to `students` (at most 36); the date and the
  // slots above stay as they are.
  void setWholeDay(std::string_view code, int students);
};

// The open attendance file. Records outside the file are refused, so a short
// or damaged file never makes a screen read or write past its end.
class AttendanceFile {
 public:
  // The file must exist (the reset creates it).
  static std::optional<AttendanceFile> open(FileSystem& fs, IoError* error = nullptr,
                                            RecordFile::Mode mode = RecordFile::Mode::ReadWrite);

  // True when the file is exactly 366 records long.
  bool holdsAllDays() const { return file_.holdsExactly(kAttendanceDays); }
  int dayCount() const { return file_.recordCount(); }

  IoResult read(int record, AttendanceDayRecord& day) const;
  IoResult write(int record, const AttendanceDayRecord& day);
  // Records 1 to dayCount() in order (the per-student display and summary).
  IoResult readAll(std::vector<AttendanceDayRecord>& days) const;

  // Read the day, change one slot or slots 1 to `students`, write it back.
  IoResult setStudentCode(int record, int slot, std::string_view code);
  IoResult setWholeDay(int record, std::string_view code, int students);

  IoResult close() { return file_.close(); }

 private:
  friend IoResult loadStudentYear(const AttendanceFile& file, int slot, struct StudentYear& year);
  explicit AttendanceFile(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
};

// One student's year: the date and the student's code of every day record,
// in record order.
struct StudentYear {
  struct Day {
    std::string date;  // "MM/DD/YY"
    std::string code;  // the two characters of the student's slot
  };
  std::vector<Day> days;  // days[0] is record 1
  const Day& day(int record) const { return days.at(static_cast<size_t>(record - 1)); }
};
// Reads every day record in one sequential read and keeps the slot of roster
// record `slot` (1 to 36).
IoResult loadStudentYear(const AttendanceFile& file, int slot, StudentYear& year);

// The year's counts for the summary. Totals count a code and its all-capital
// form; month cells count the code as written only. "--" and "Ns" count
// nowhere; any other code is a school day.
struct AttendanceTotals {
  enum Category { SchoolDays, Present, Tardy, Absent, HalfDays, Suspensions, Conference, Holidays, kCategoryCount };
  std::array<int, kCategoryCount> total{};
  // month[i][category], i = 0 for September up to 11 for August.
  std::array<std::array<int, kCategoryCount>, 12> month{};

  int studentDays() const { return total[SchoolDays] - total[Conference] - total[Holidays]; }
  int studentDaysIn(int monthIndex) const {
    const auto& m = month.at(static_cast<size_t>(monthIndex));
    return m[SchoolDays] - m[Conference] - m[Holidays];
  }
  // The category's total as a percentage of the student days, in single
  // precision (only asked when there are student days).
  float percentage(Category category) const {
    return static_cast<float>(total[category]) / static_cast<float>(studentDays()) * 100.0f;
  }
};
AttendanceTotals countAttendance(const StudentYear& year);
// The school-year month index (0 September .. 11 August) of a "MM/DD/YY"
// date; -1 when its first two characters are not a month.
int schoolMonthIndex(std::string_view date);

}  // namespace tw
