/*
 * Fills the current directory with a made-up class and manages the temporary folders it can live
 * in. The data files are reset first; the roster is then written slot by slot into its open file,
 * while attendance, grade book and setup are built in memory and replaced whole. One school year,
 * worked out at the start, goes to both the reset and the attendance dates, so they agree. Codes
 * and grades come from arithmetic on record and slot numbers, so they repeat from run to run. A
 * failed write ends the process, so callers get no error back.
 */
#include "bench/bench_data.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "common/program/run_state.h"
#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "common/records/setup.h"
#include "common/text/text.h"

namespace tw::bench {

namespace {

// An empty result means success; a filled one holds the error and ends the program with status 1.
void check(const IoResult& result) {
  if (!result) return;
  std::fprintf(stderr, "benchmark data: %s\n", result->message().c_str());
  std::exit(1);
}

}  // namespace

void prepareClassFolder(int students) {
  FileSystem& fs = realFileSystem();
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int year = currentSchoolYear(today);
  ResetOutcome reset = resetDataFiles(fs, year, today);
  if (reset.result != ResetOutcome::Result::Replaced) check(reset.error);

  // The roster: family names in no particular order, so that sorting has work.
  static const char* kFamilies[] = {"Nguyen", "Adams",  "Okafor",  "Brown",  "Kowalski", "Lindqvist",
                                    "Garcia", "Haddad", "Ivanova", "Jensen", "Murphy",   "Tanaka"};
  std::optional<RosterFile> roster = RosterFile::open(fs);
  // open gives no error value, only an empty optional, so one is made up here for check to print.
  if (!roster) check(IoError{kRosterFile, "open", 0, {}});
  for (int slot = 1; slot <= students; ++slot) {
    RosterRecord record = RosterRecord::emptySlot(slot);
    // 5 and 12 share no factor, so twelve slots in a row use all twelve families: slots 1, 2 and 3
    // take indexes 5, 10 and 3. Slot 13 is back at 5, and the slot number keeps its name distinct.
    std::string name = std::string(kFamilies[(slot * 5) % 12]) + ", Pupil " + std::to_string(slot);
    record.studentName = fitToWidth(name, rosterField::StudentName);
    record.birthDate = "04/12/15";
    record.sex = slot % 2 ? "F" : "M";
    record.streetAddress = fitToWidth(std::to_string(10 + slot) + " Elm Street", rosterField::StreetAddress);
    record.cityState = fitToWidth("Springfield, IL", rosterField::CityState);
    record.zipCode = fitToWidth("62701", rosterField::ZipCode);
    record.telephone = fitToWidth("(217) 555-0100", rosterField::Telephone);
    record.contactName = fitToWidth("Parent of " + name, rosterField::ContactName);
    check(roster->write(slot, record));
  }
  check(roster->close());

  // A code for every student on every day of the year.
  static const char* kCodes[] = {"Pr", "Pr", "Pr", "Pr", "Ta", "Pr", "Ab", "Hd", "Pr", "Ho", "Cf", "Su", "Ns"};
  std::string attendance;
  for (int record = 1; record <= kAttendanceDays; ++record) {
    AttendanceDayRecord day = AttendanceDayRecord::fresh(calendarDate(year, record));
    // Neighbouring slots take neighbouring codes and each day shifts them by 7, so over 13 days a
    // student meets every entry. Record 1, slot 2 gives index 9, "Ho".
    for (int slot = 1; slot <= students; ++slot) day.setCode(slot, kCodes[(record * 7 + slot) % 13]);
    attendance += day.text;
  }
  check(replaceWholeFile(fs, kAttendanceFile, attendance));

  // Every item of every subcategory dated, weighted and graded.
  std::array<std::string, kCategories> names = {"Reading", "Writing",   "Spelling", "Mathematics", "Science",
                                                "History", "Geography", "Art",      "Music",       "Conduct"};
  check(writeCategoryNames(fs, names));
  std::string book;
  book.reserve(static_cast<size_t>(kGradeItemRecords) * kGradeItemRecordLength);
  for (int record = 1; record <= kGradeItemRecords; ++record) {
    GradeItemRecord item = GradeItemRecord::undated();
    // Only the first kItemsInUse records of each subcategory's block are filled. The others stay
    // undated but are still appended, since leaving them out would shift every later record.
    if ((record - 1) % kItemRecordsPerSubcategory < kItemsInUse) {
      // Days run from 1 to 28: record 8 gives "09", record 9 gives "10", record 28 gives "01".
      item.itemDate = "10/" + std::string(record % 28 < 9 ? "0" : "") + std::to_string(record % 28 + 1) + "/26";
      item.weight = std::to_string(1 + record % 3);
      item.comment = fitToWidth("Item " + std::to_string(record), gradeItemField::Comment.length);
      for (int slot = 1; slot <= students; ++slot)
        item.setGrade(slot, std::to_string(55 + (record * 13 + slot * 7) % 46));
    }
    book += item.toBytes();
  }
  check(replaceWholeFile(fs, kGradeItemFile, book));

  SetupFile setup;
  setup.strings[0] = "LPT1";
  std::optional<std::string> hash = hashPassword(kPassword);
  if (!hash) check(IoError{kSetupFile, "hash", 0, "no password hash could be made"});
  setup.accessPassword() = *hash;
  check(replaceWholeFile(fs, kSetupFile, encodeSetup(setup)));
  check(writeRunState(fs, RunState::FromMainMenu));
}

std::string makeTemporaryFolder(const char* tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string("tallywick-") + tag + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern;
}

void removeFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace tw::bench
