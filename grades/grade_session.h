// What kelo1 holds for its whole run, handed to each of its screens.
#pragma once

#include "common/program/program.h"
#include "common/records/roster.h"
#include "common/screens/screen.h"

namespace tw {

// The platform (term, clock, fs, launcher) with kelo1's roster table.
struct GradeSession : Platform {
  RosterTable& table;  // loaded at start, sorted each time the grade menu or the reports menu is drawn
};

// The frame of every grade screen: "Grade Records" at row 3, column 33, and
// the screen's help line at row 25.
constexpr std::string_view kGradeTitle = "Grade Records";
constexpr int kGradeTitleColumn = 33;
inline Frame gradeFrame(std::string_view help) { return Frame{kGradeTitle, kGradeTitleColumn, help}; }

}  // namespace tw
