// The data folder the benchmarks run on: a class of students with a whole
// school year of attendance and a full grade book (every item of every
// subcategory dated and graded), built in the current directory through the
// programs' own modules.
#pragma once

#include <string>

namespace tw::bench {

constexpr const char* kPassword = "bench123";

// Builds the folder in the current directory: the four data files of a reset,
// `students` students, a code for every student on every day, a grade for
// every student on every item, category names in use, "setup.kel" holding the
// hash of kPassword, and run state 1. Ends the program with a message when a
// file cannot be written.
void prepareClassFolder(int students);

// A new empty folder under the system's temporary folder; removeFolder
// removes it with everything in it.
std::string makeTemporaryFolder(const char* tag);
void removeFolder(const std::string& folder);

}  // namespace tw::bench
