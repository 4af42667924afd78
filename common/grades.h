// "grades.idx" (the grade index) and "grades.dat" (one record per graded item).
#pragma once

#include <cstddef>

namespace tw {

constexpr const char* kGradeIndexFile = "grades.idx";
constexpr int kGradeIndexRecords = 40;
constexpr size_t kGradeIndexRecordLength = 38;

constexpr const char* kGradeItemFile = "grades.dat";
constexpr int kGradeItemRecords = 6000;
constexpr size_t kGradeItemRecordLength = 271;

}  // namespace tw
