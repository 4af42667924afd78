// Grade data entry: the category and subcategory selection screen, the
// category name screen, the item grid and the new-item screen.
#pragma once

#include <optional>
#include <string>

#include "grades/grade_session.h"

namespace tw {

// The subcategory the teacher chose on the selection screen.
struct ChosenSubcategory {
  int category = 1;
  int subcategory = 1;
  std::string text;          // its cell text ("Homework ")
  std::string categoryText;  // its category's cell text ("Reading ")
  int firstItemRecord = 1;

  // "Homework  - Reading ": how row 4 names it.
  std::string shown() const { return text + " - " + categoryText; }
};

// Today as the grade screens write dates: "MM/DD/YY".
std::string todaysItemDate(const Clock& clock);

// F1 on the grade menu: the index loaded, "grades.dat" opened, the selection
// screen until ESC. Gives why, when the grade files could not be read or closed.
IoResult dataEntry(GradeSession& session);

}  // namespace tw
