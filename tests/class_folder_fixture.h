// A class's data folder built from the file layouts for the tests of the
// commands that read all of it: students in slots 1, 2, ..., the school year
// that starts in 1996, attendance codes and graded items set one by one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "tests/roster_fixture.h"
#include "tests/support/temp_folder.h"

namespace tw::test {

struct ClassFolder {
  TempFolder folder;
  std::vector<RosterRecord> students;
  std::string attendance = initialContents(dataFiles()[1], 1996);
  std::string index = initialContents(dataFiles()[2], 1996);
  std::string items = initialContents(dataFiles()[3], 1996);

  void addStudent(const std::string& name) { students.push_back(studentRecord(name)); }

  void setCode(int record, int slot, const std::string& code) {
    attendance.replace(static_cast<size_t>(record - 1) * kAttendanceRecordLength + attendanceSlotOffset(slot), 2, code);
  }
  void nameCategory(int c, const std::string& name) {
    for (int s = 1; s <= kSubcategories; ++s)
      index.replace(static_cast<size_t>(gradeIndexRecordNumber(c, s) - 1) * kGradeIndexRecordLength, 15,
                    fitToWidth(name, 15));
  }
  // Dates item k of (c, s) and gives it grades by roster slot.
  void setItem(int c, int s, int k, const std::string& date, const std::string& comment, const std::string& weight,
               const std::map<int, std::string>& grades) {
    size_t at = static_cast<size_t>(gradeItemRecordNumber(c, s, k) - 1) * kGradeItemRecordLength;
    GradeItemRecord item = GradeItemRecord::fromBytes(items.substr(at, kGradeItemRecordLength));
    item.itemDate = date;
    item.comment = comment;
    item.weight = weight;
    for (const auto& [slot, grade] : grades) item.setGrade(slot, grade);
    items.replace(at, kGradeItemRecordLength, item.toBytes());
  }
  void writeDataFiles() const {
    writeRoster(folder, students);
    folder.write(kAttendanceFile, attendance);
    folder.write(kGradeIndexFile, index);
    folder.write(kGradeItemFile, items);
  }
};

}  // namespace tw::test
