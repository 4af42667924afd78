/*
 * Drives the programs as a user would: each step sends keys, then waits for the screen or a data
 * file to show that they took effect. Layout functions turn a cell number counted from 1 into a
 * row and column, highlightedCell finds the current cell by its background, and selectCell moves
 * from there to the target. The steps depend on order: signIn ends on the main menu, where
 * openGradeEntry and openDatePage begin, and openGradeGrid needs the selection screen that
 * openGradeEntry leaves. A failed step returns early, so callers wrap it in
 * ASSERT_NO_FATAL_FAILURE to stop as well.
 */
#include "tests/e2e/screen_steps.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace tw::e2e {

namespace {

// Screens are told apart by these lines, so the runs of blanks have to match the programs' text
// exactly.
const char* const kSelectionHelp = "ESC to return      Cursor and F1 to select";
const char* const kGridHelp = "ESC to return    Cursor to select    F1 - Save/exit   F2 - Change grade weight";

bool rowBeginsWith(const TmuxSession& session, int row, const std::string& text) {
  return session.row(row).rfind(text, 0) == 0;
}

// The date pages: their first record, how many records they hold, and the
// month and day their first date begins with.
struct DatePage {
  // first is a record number in attend.dat counted from 1, and count is also the number of cells
  // on the page.
  int first, count;
  const char* firstDay;
};
// The pages join without a gap: 1 + 144 = 145, 145 + 144 = 289, and 289 + 78 - 1 = 366. From 01/23
// to 06/14 is 144 days only with 29 in February.
constexpr DatePage kDatePages[3] = {{1, 144, "09/01/"}, {145, 144, "01/23/"}, {289, 78, "06/15/"}};

// Eight dates to a row, ten columns apart, from row 6: k = 10 gives row 7, column 11.
CellPlace datePlace(int k) { return {6 + (k - 1) / 8, 1 + 10 * ((k - 1) % 8)}; }

std::string dayRecord(const DataFolder& data, int record) {
  std::string file = data.read("attend.dat");
  size_t at = static_cast<size_t>(record - 1) * 80;
  // A record past the end of the file gives an empty string, where substr would throw.
  return at < file.size() ? file.substr(at, 80) : std::string();
}

}  // namespace

// ---- Today ----

std::string fakeTimeLibrary() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
        "/usr/lib/faketime/libfaketime.so.1"})
    if (std::filesystem::exists(path)) return path;
  // An empty result means that the library is at none of these places.
  return {};
}

std::vector<std::string> todayIs(int year, int month, int day) {
  std::tm target{};
  target.tm_year = year - 1900;
  target.tm_mon = month - 1;
  target.tm_mday = day;
  target.tm_hour = 10;
  // timegm reads the target as UTC, in keeping with the TZ=UTC passed on below. The offset is in
  // seconds; a negative one brings its own minus sign, so only the other case needs a plus put
  // before it.
  long long offset = static_cast<long long>(timegm(&target)) - static_cast<long long>(std::time(nullptr));
  // A relative offset keeps the clock running and holds across execv.
  return {"LD_PRELOAD=" + fakeTimeLibrary(), (offset >= 0 ? "FAKETIME=+" : "FAKETIME=") + std::to_string(offset),
          "TZ=UTC"};
}

// ---- Selections ----

CellPlace categoryCellPlace(int k) {
  // The first column is wider than the rest, so the columns are listed and not computed. k = 7
  // gives row 6, column 20.
  static const int kColumns[5] = {1, 20, 30, 40, 50};
  return {5 + (k - 1) / 5, kColumns[(k - 1) % 5]};
}
CellPlace itemCellPlace(int k) { return {6 + (k - 1) / 8, 1 + 10 * ((k - 1) % 8)}; }
// Two to a row, odd numbers on the left: k = 3 gives row 7, column 1, and k = 4 the same row,
// column 40.
CellPlace reportStudentPlace(int k) { return {6 + (k - 1) / 2, k % 2 == 1 ? 1 : 40}; }
CellPlace attendanceStudentPlace(int k) { return {5 + (k - 1) / 2, k % 2 == 1 ? 1 : 40}; }
CellPlace gradeCellPlace(int i) { return {5 + (i - 1) / 2, i % 2 == 1 ? 30 : 70}; }

// Returns the number of the one highlighted cell, or 0 when there is none or more than one.
// Callers wait for a value other than 0, so a screen caught halfway through a redraw is simply
// looked at again.
int highlightedCell(const TmuxSession& session, int count, const CellLayout& place) {
  auto cells = session.cells();
  int found = 0;
  for (int k = 1; k <= count; ++k) {
    CellPlace at = place(k);
    const ScreenCell& cell = cells[static_cast<size_t>(at.row - 1)][static_cast<size_t>(at.column - 1)];
    if (cell.background != 7) continue;
    if (found != 0) return 0;
    found = k;
  }
  return found;
}

void selectCell(TmuxSession& session, int count, const CellLayout& place, int target) {
  // Set inside the wait below, so that the moves are counted from the same cell that ended it.
  int now = 0;
  ASSERT_TRUE(session.waitUntil([&] { return (now = highlightedCell(session, count, place)) != 0; }))
      << "no cell highlighted\n"
      << session.screen();
  // Steps to the right, with count added so that the remainder is not negative. From cell 3 to 48
  // of 50 it is 45, more than half, so five steps left are sent. With the target already
  // highlighted it is 0 and no key is sent.
  int forward = (target - now + count) % count;
  // The shorter way round: every selection screen wraps both ways.
  std::vector<std::string> moves(static_cast<size_t>(forward <= count / 2 ? forward : count - forward),
                                 forward <= count / 2 ? "Right" : "Left");
  session.keys(moves);
  ASSERT_TRUE(session.waitUntil([&] { return highlightedCell(session, count, place) == target; }))
      << "cell " << target << " of " << count << " not highlighted\n"
      << session.screen();
}

// ---- kelo ----

bool onMainMenu(const TmuxSession& session) { return session.shows(12, 29, "ESC - Exit Program", 3); }

void signIn(TmuxSession& session, const std::string& password) {
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitForText("Enter access password:")) << session.screen();
  session.text(password);
  session.key("Enter");
  ASSERT_TRUE(session.waitUntil([&] { return onMainMenu(session); })) << session.screen();
}

// ---- kelo1: grade entry ----

bool onGradeMenu(const TmuxSession& session) {
  return session.shows(3, 33, "Grade Records", 3) && session.shows(7, 29, "F2 - Display Grade Reports", 3);
}

bool onGradeSelectionScreen(const TmuxSession& session) {
  // The category list of the reports has the same help line but no cells from column 20.
  return session.shows(25, 1, kSelectionHelp, 4) && session.row(4).empty() && session.row(5).size() > 20;
}

bool onGradeGrid(const TmuxSession& session) { return session.shows(25, 1, kGridHelp, 4); }

void openGradeEntry(TmuxSession& session) {
  session.key("F3");
  ASSERT_TRUE(session.waitUntil([&] { return onGradeMenu(session); })) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return onGradeSelectionScreen(session); })) << session.screen();
}

void nameCategory(TmuxSession& session, int category, const std::string& name) {
  // A category takes a row of five cells, its name in the first: category 3 is cell 11.
  int cell = 5 * (category - 1) + 1;
  ASSERT_NO_FATAL_FAILURE(selectCell(session, 50, categoryCellPlace, cell));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Enter new category name:")) << session.screen();
  session.text(name);
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("Changing ")) << session.screen();
  session.key("F1");
  CellPlace at = categoryCellPlace(cell);
  ASSERT_TRUE(session.waitUntil([&] {
    // Colours 0 on 7 are those of a highlighted cell, so the new name must be shown with the
    // selection still on it.
    return onGradeSelectionScreen(session) && session.shows(at.row, at.column, name, 0, 7);
  })) << "category "
      << category << " named " << name << "\n"
      << session.screen();
}

void openGradeGrid(TmuxSession& session, int category, int subcategory, int item,
                   const std::optional<NewItem>& dating) {
  // The subcategory counts on from the name cell: category 2, subcategory 3 is cell 5 + 1 + 3 = 9.
  ASSERT_NO_FATAL_FAILURE(selectCell(session, 50, categoryCellPlace, 5 * (category - 1) + 1 + subcategory));
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] {
    return session.shows(25, 1, kSelectionHelp, 4) && rowBeginsWith(session, 4, "Item selected = ");
  })) << "the item grid\n"
      << session.screen();
  ASSERT_NO_FATAL_FAILURE(selectCell(session, 144, itemCellPlace, item));
  session.key("F1");
  // Pass dating only for an item that has no date yet: the questions are then expected, and
  // without it the grade grid must follow at once.
  if (dating) {
    ASSERT_TRUE(session.waitForText("The date for this item is not set.")) << session.screen();
    struct Answer {
      const char* prompt;
      // A reference is enough here, as the strings belong to dating, which outlives the loop.
      const std::string& text;
    };
    for (const Answer& answer :
         {Answer{"Enter the date to use", dating->date}, Answer{"Enter the test weight", dating->weight},
          Answer{"Enter a comment", dating->comment}}) {
      ASSERT_TRUE(session.waitForText(answer.prompt)) << session.screen();
      session.text(answer.text);
      session.key("Enter");
    }
    ASSERT_TRUE(session.waitForText("Changing XX/XX/XX to ")) << session.screen();
    session.key("F1");
  }
  ASSERT_TRUE(session.waitUntil([&] { return onGradeGrid(session); })) << "the grade grid\n" << session.screen();
}

void typeGradesAndSave(TmuxSession& session, const std::vector<std::string>& grades) {
  int count = static_cast<int>(grades.size());
  // The grid opens on cell 1.
  ASSERT_TRUE(count == 0 || session.waitUntil([&] { return highlightedCell(session, count, gradeCellPlace) == 1; }))
      << session.screen();
  for (size_t i = 0; i < grades.size(); ++i) {
    session.text(grades[i]);
    // No Right after the last grade, so the selection stays on the last cell.
    if (i + 1 < grades.size()) session.key("Right");
  }
  // Sent keys take effect some time later. Seeing each typed character in its cell before F1 makes
  // sure that no grade is still on its way when the grid is saved.
  auto allShown = [&] {
    auto cells = session.cells();
    for (int i = 1; i <= count; ++i) {
      const std::string& grade = grades[static_cast<size_t>(i - 1)];
      CellPlace at = gradeCellPlace(i);
      for (size_t c = 0; c < grade.size(); ++c)
        if (cells[static_cast<size_t>(at.row - 1)][static_cast<size_t>(at.column - 1) + c].ch !=
            std::string(1, grade[c]))
          return false;
    }
    return true;
  };
  ASSERT_TRUE(session.waitUntil(allShown)) << "the grades typed\n" << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitUntil([&] { return onGradeSelectionScreen(session); })) << "saved\n" << session.screen();
}

void enterGrades(TmuxSession& session, int category, int subcategory, int item, const std::optional<NewItem>& dating,
                 const std::vector<std::string>& grades) {
  ASSERT_NO_FATAL_FAILURE(openGradeGrid(session, category, subcategory, item, dating));
  ASSERT_NO_FATAL_FAILURE(typeGradesAndSave(session, grades));
}

// ---- kelo: attendance update ----

bool onDatePage(const TmuxSession& session) {
  // Either heading marks a date page, as row 4 can show one or the other.
  return rowBeginsWith(session, 4, "Global set codes:") || rowBeginsWith(session, 4, "Highlight a date and press");
}

void openDatePage(TmuxSession& session, int page) {
  session.key("F2");
  ASSERT_TRUE(session.waitForText("F2 - Update Attendance Records")) << session.screen();
  session.key("F2");
  // Page p is reached by p - 1 presses of F7, with a wait after each so that the next press meets
  // the page it is meant for.
  for (int p = 1; p <= page; ++p) {
    if (p > 1) session.key("F7");
    ASSERT_TRUE(session.waitUntil([&] {
      return onDatePage(session) && rowBeginsWith(session, 6, kDatePages[p - 1].firstDay);
    })) << "date page "
        << p << "\n"
        << session.screen();
  }
}

void setWholeDayCode(TmuxSession& session, const DataFolder& data, int page, int record, const std::string& key) {
  const DatePage& on = kDatePages[page - 1];
  // The file itself is the sign that the code was saved, so the key must stand for a code that
  // changes the record; one already set would make the wait below fail.
  std::string before = dayRecord(data, record);
  // Cells are counted from the page's own first record: record 150 on page 2 is cell 150 - 145 + 1
  // = 6.
  ASSERT_NO_FATAL_FAILURE(selectCell(session, on.count, datePlace, record - on.first + 1));
  session.text(key);
  ASSERT_TRUE(session.waitUntil([&] { return dayRecord(data, record) != before; }))
      << "day record " << record << " unchanged after " << key << "\n"
      << session.screen();
  ASSERT_TRUE(session.waitUntil([&] { return onDatePage(session); })) << session.screen();
}

// students is the number of students listed, which selectCell needs to find the shorter way round;
// student is the cell to choose. The date page must be open already.
void setStudentCode(TmuxSession& session, int page, int record, int students, int student, const std::string& key) {
  const DatePage& on = kDatePages[page - 1];
  ASSERT_NO_FATAL_FAILURE(selectCell(session, on.count, datePlace, record - on.first + 1));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Date selected = ")) << session.screen();
  ASSERT_NO_FATAL_FAILURE(selectCell(session, students, attendanceStudentPlace, student));
  session.key("F1");
  ASSERT_TRUE(session.waitForText("Enter appropriate code:")) << session.screen();
  session.text(key);
  ASSERT_TRUE(session.waitUntil([&] { return onDatePage(session); })) << "back on the date page\n" << session.screen();
}

}  // namespace tw::e2e
