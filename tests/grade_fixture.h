// What the grade screen tests share: a folder holding a new grade book (the
// reset's own files) and a roster, kelo1 run as kelo's main menu starts it,
// and the grade files read back record by record.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/screens/screen.h"
#include "grades/grade_program.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"
#include "tests/support/screen_places.h"

namespace tw::test {

class GradeBench : public ::testing::Test, protected ScreenBench {
 protected:
  void SetUp() override { writeNewGradeBook(folder); }
  // A new grade book, as the reset builds it, and a roster without students.
  static void writeNewGradeBook(const TempFolder& here) {
    here.write(kGradeIndexFile, initialContents(dataFiles()[2], 2026));
    here.write(kGradeItemFile, initialContents(dataFiles()[3], 2026));
    writeRoster(here, {});
  }
  void useStudents(const std::vector<std::string>& names) { writeRoster(folder, studentsNamed(names)); }

  // kelo1 from its start with run state 1, until it waits for a key the
  // script does not have or hands over.
  void run(RunState state = RunState::FromMainMenu) {
    runUntilIdle([&] {
      try {
        runGradeProgram(p, state);
      } catch (const HandedOver&) {
      }
    });
  }

  // kelo1 from its start on a clean screen, with the keys `keys` types; the
  // files stay as the earlier runs left them. The screen is then screen().
  template <typename Keys>
  void run(Keys&& keys, RunState state = RunState::FromMainMenu) {
    fresh_.emplace(static_cast<ScreenBench&>(*this));
    keys(fresh_->term);
    runUntilIdle([&] {
      try {
        runGradeProgram(fresh_->p, state);
      } catch (const HandedOver&) {
      }
    });
  }
  // The screen of the last run.
  const MemoryTerminal& screen() const { return fresh_ ? fresh_->term : term; }

  std::string indexRecord(int n) const { return recordOf(kGradeIndexFile, kGradeIndexRecordLength, n); }
  std::string itemBytes(int n) const { return recordOf(kGradeItemFile, kGradeItemRecordLength, n); }
  GradeItemRecord item(int n) const { return GradeItemRecord::fromBytes(itemBytes(n)); }
  void putItem(int n, const GradeItemRecord& record) const {
    std::string bytes = folder.read(kGradeItemFile);
    bytes.replace(kGradeItemRecordLength * static_cast<size_t>(n - 1), kGradeItemRecordLength, record.toBytes());
    folder.write(kGradeItemFile, bytes);
  }
  // A dated item of the new grade book.
  static GradeItemRecord datedItem(const std::string& date, const std::string& weight = "1",
                                   const std::string& comment = "") {
    GradeItemRecord record = GradeItemRecord::undated();
    record.itemDate = fitToWidth(date, 8);
    record.weight = fitToWidth(weight, 3);
    record.comment = fitToWidth(comment, 80);
    return record;
  }

  bool showsHelp(std::string_view help) const { return screen().shows(25, 1, help, colour::Red); }

 private:
  std::optional<FreshScreen> fresh_;
  std::string recordOf(const char* file, size_t length, int n) const {
    return folder.read(file).substr(length * static_cast<size_t>(n - 1), length);
  }
};

}  // namespace tw::test
