// Driving steps the end-to-end tests share, each one a teacher's errand
// through the real screens: signing in, moving a selection to a cell, grade
// entry in kelo1 (a category named, an item dated, grades typed into the
// grid and saved), attendance codes through the update screens, and a
// pinned today for the whole hand-over chain.
//
// The steps check with gtest assertions that each screen they pass through
// came up; call them inside ASSERT_NO_FATAL_FAILURE so that a test stops at
// the first screen that did not.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace tw::e2e {

// ---- Today ----

// Debian's faketime library for this machine's architecture, or "" when the
// package is not installed.
std::string fakeTimeLibrary();
// Environment entries that make the programs' today the given day (UTC), the
// clock running on from 10:00; they hold across the hand-overs.
std::vector<std::string> todayIs(int year, int month, int day);

// ---- Selections ----

struct CellPlace {
  int row = 0, column = 0;
};
using CellLayout = std::function<CellPlace(int)>;  // cell 1..count to its place

// The layouts of the selection screens.
CellPlace categoryCellPlace(int k);       // the 50 category and subcategory cells
CellPlace itemCellPlace(int k);           // the item grid's 144 items
CellPlace reportStudentPlace(int k);      // the grade reports' student lists (from row 6)
CellPlace attendanceStudentPlace(int k);  // the attendance student list (from row 5)
CellPlace gradeCellPlace(int i);          // the grade grid's grade cells

// The cell of `count` that is highlighted (black on white) now, or 0 while
// none or more than one is (a move half drawn).
int highlightedCell(const TmuxSession& session, int count, const CellLayout& place);
// Moves the highlight to `target` with the cursor-right key (every selection
// screen wraps from the last cell to the first) and waits until it is there.
void selectCell(TmuxSession& session, int count, const CellLayout& place, int target);

// ---- kelo ----

// A fresh start: the splash screen, the password typed, on to the main menu.
void signIn(TmuxSession& session, const std::string& password);
bool onMainMenu(const TmuxSession& session);

// ---- kelo1: grade entry ----

bool onGradeMenu(const TmuxSession& session);
bool onGradeSelectionScreen(const TmuxSession& session);
bool onGradeGrid(const TmuxSession& session);

// From kelo's main menu, F3 into kelo1, then F1: the category and subcategory
// selection screen.
void openGradeEntry(TmuxSession& session);
// On the selection screen: category `category`, still under its first name,
// named `name` and saved; back on the selection screen.
void nameCategory(TmuxSession& session, int category, const std::string& name);

// What the new-item screen is given for an undated item; an empty text is
// Enter alone (the default).
struct NewItem {
  std::string date, weight, comment;
};
// On the selection screen: subcategory `subcategory` of `category`, then item
// `item` on the item grid; an undated item is dated through the new-item
// screen first. Ends on the item's grade grid.
void openGradeGrid(TmuxSession& session, int category, int subcategory, int item, const std::optional<NewItem>& dating);
// On the grade grid: the grades typed into the grade cells in list order (""
// passes a cell by), checked on the screen, then F1: saved, back on the
// selection screen.
void typeGradesAndSave(TmuxSession& session, const std::vector<std::string>& grades);
// The two above in one: item `item` of (category, subcategory), dated when
// `dating` is given, graded and saved.
void enterGrades(TmuxSession& session, int category, int subcategory, int item, const std::optional<NewItem>& dating,
                 const std::vector<std::string>& grades);

// ---- kelo: attendance update ----

// From kelo's main menu: F2 to the attendance menu, F2 to date page 1, then
// F7 on to `page` (1 to 3).
void openDatePage(TmuxSession& session, int page);
bool onDatePage(const TmuxSession& session);
// On date page `page`: `record` selected and the whole-day code `key` typed;
// waits until the day's record in "attend.dat" has changed.
void setWholeDayCode(TmuxSession& session, const DataFolder& data, int page, int record, const std::string& key);
// On date page `page`: `record` selected, its student list, student `student`
// (of `students`, in list order) selected, and the code `key` typed; back on
// the date page.
void setStudentCode(TmuxSession& session, int page, int record, int students, int student, const std::string& key);

}  // namespace tw::e2e
