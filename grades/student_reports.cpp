#include "grades/student_reports.h"

#include <functional>
#include <vector>

#include "common/screens/messages.h"
#include "common/screens/pages.h"
#include "common/screens/screen_flow.h"
#include "common/text/numeric.h"
#include "common/text/picture.h"
#include "grades/category_cells.h"
#include "grades/reports_data.h"

namespace tw {

namespace {

constexpr std::string_view kNotAvailable = "  N/A";

// The student chosen on a student list: the text the list shows for it and
// the roster slot its grades stand in.
struct ChosenStudent {
  std::string listText;
  int slot;
};

// A screen of a student report: product title, date, a title naming the
// student centred on row 3, and the help line.
void drawStudentFrame(GradeSession& s, std::string_view titleLead, const ChosenStudent& student,
                      std::string_view help) {
  std::string title = std::string(titleLead) + student.listText;
  s.term.setColour(role::Value, 0);
  drawFrame(s.term, s.clock, Frame{title, centredColumn(title), help});
}

// The student list of F3 and F4. Runs until ESC; each F1 on a student hands
// that student to onStudent, and the list is drawn again on that student.
void studentListLoop(GradeSession& s, std::string_view help, const std::vector<TextLine>& moreHelp,
                     const std::function<void(const ChosenStudent&)>& onStudent) {
  Terminal& term = s.term;
  F1Unbound f1(term);
  ChoiceList students{studentList(s.table, 6), gridMoves::kTwoColumnList};
  runList(term, s.clock, students,
          {[&] {
             term.setColour(role::Value, 0);
             drawFrame(term, s.clock, gradeFrame(help));
             drawLines(term, moreHelp);
             return true;
           },
           [&](int k) {
             // With no students F1 has nothing to act on: only ESC leaves.
             if (students.list.count() == 0) return Next::Stay;
             onStudent({students.list.items[static_cast<size_t>(k - 1)].text, s.table.entry(k).slot});
             return Next::Redraw;
           }});
  term.setColour(role::Value, 0);
}

// F3: every subcategory's and category's average for the student, category c
// on rows 2 + 2c (names) and 3 + 2c (averages). Every category is shown,
// whatever its name.
void showStudentSummary(GradeSession& s, const ReportFiles& files, const ChosenStudent& student) {
  static constexpr int kAverageColumns[kSubcategories] = {23, 38, 50, 63};
  static constexpr int kNameColumns[kSubcategories] = {20, 35, 50, 60};
  ReadFailures failures;
  std::array<CategoryFigures, kCategories> figures;
  for (int c = 1; c <= kCategories; ++c)
    figures[static_cast<size_t>(c - 1)] = categoryFigures(files, c, student.slot, student.slot, failures);

  Terminal& term = s.term;
  drawStudentFrame(s, "Grade Averages for ", student, "ESC to return");
  for (int c = 1; c <= kCategories; ++c) {
    const CategoryFigures& category = figures[static_cast<size_t>(c - 1)];
    int row = 2 + 2 * c;
    term.setColour(role::Label, 0);
    term.writeAt(row, 1, files.index.categoryName(c));
    // The fourth name is written over the end of the third.
    for (int sub = 1; sub <= kSubcategories; ++sub)
      term.writeAt(row, kNameColumns[sub - 1], files.index.subcategoryName(c, sub));
    // "N/A" stands where the picture's last three positions would.
    term.setColour(role::Value, 0);
    for (int sub = 1; sub <= kSubcategories; ++sub)
      term.writeAt(row + 1, kAverageColumns[sub - 1], category.subcategoryShown(sub, kNotAvailable));
    term.writeAt(row + 1, 5, category.categoryShown(kNotAvailable));
  }
  failures.tell(term);
  waitForEsc(term, s.clock, kReportPark);
}

// One entry of the F4 item pages: the item's date and the student's grade.
std::string itemEntry(const GradeItemRecord& item, int slot) {
  std::string grade = item.grade(slot);
  return fitToWidth(item.itemDate, gradeItemField::ItemDate.length) +
         (holdsGrade(grade) ? formatPicture(numericValue(grade), "####.##") : std::string("   N/A"));
}

// F4's item pages for subcategory (c, sub): page 1 (items 1 to 76) reads the
// 144 items each time it is drawn, page 2 (77 to 144) shows what page 1 read.
// Gives why when the items cannot be read.
IoResult showItemPages(GradeSession& s, const ReportFiles& files, const ChosenStudent& student, int c, int sub,
                       const std::string& header) {
  static constexpr std::string_view kHelp[2] = {"ESC to return              F7 - Next Page",
                                                "ESC to return              F8 - Previous Page"};
  static constexpr char kPageKey[2] = {'F', 'B'};
  Terminal& term = s.term;
  std::vector<GradeItemRecord> items;
  int page = 0;
  for (;;) {
    if (page == 0)
      if (IoResult failed = files.items.readSubcategory(files.index.firstItemRecord(c, sub), items)) return failed;
    drawStudentFrame(s, "Grades for ", student, kHelp[page]);
    drawLabelled(term, 4, 1, "Item selected = ", header);
    const CellPage& cells = pages::kItemReportPages[static_cast<size_t>(page)];
    term.setColour(role::Value, 0);
    for (int k = cells.first; k <= cells.last; ++k) {
      Position at = cells.place(k);
      term.writeAt(at.row, at.column, itemEntry(items[static_cast<size_t>(k - 1)], student.slot));
    }
    for (;;) {
      KeyCode key = clockWait(term, s.clock, kReportPark);
      if (isEsc(key)) return std::nullopt;
      if (isChar(key, kPageKey[page])) break;
    }
    page = 1 - page;
  }
}

// F4's category and subcategory screen for the student: the cells and moves
// of data entry's selection screen; F1 on a subcategory shows its item pages,
// or says on row 24 why they cannot be shown.
void chooseSubcategory(GradeSession& s, const ReportFiles& files, const ChosenStudent& student) {
  Terminal& term = s.term;
  MessageLine notice(message::SubcategoryNotRead.row);
  ChoiceList cells{categoryCells(files.index), gridMoves::kFiveAcross, 1, &notice};
  IoResult notRead;
  runList(term, s.clock, cells,
          {[&] {
             drawStudentFrame(s, "Grades for ", student, "ESC to return              Cursor keys and F1 to select");
             if (notRead) notice.show(term, message::SubcategoryNotRead.fill({notRead->message()}));
             return true;
           },
           [&](int k) {
             // F1 on a category cell does nothing: the selection stays where it is.
             CategoryCell cell = categoryCell(k);
             if (cell.isCategory()) return Next::Stay;
             const std::string& subText = cells.list.items[static_cast<size_t>(k - 1)].text;
             const std::string& categoryText = cells.list.items[static_cast<size_t>(k - cell.subcategory - 1)].text;
             notRead =
                 showItemPages(s, files, student, cell.category, cell.subcategory, subText + " - " + categoryText);
             return Next::Redraw;
           }});
}

}  // namespace

IoResult summaryByStudent(GradeSession& s) {
  IoError error;
  std::optional<ReportFiles> files = openReportFiles(s.fs, &error);
  if (!files) return error;
  // "ESC to return" at column 1, the rest of the help from column 25.
  studentListLoop(s, "ESC to return", {{25, 25, role::Help, "Cursor keys to select          F1 - Display Info"}},
                  [&](const ChosenStudent& student) { showStudentSummary(s, *files, student); });
  return std::nullopt;
}

IoResult gradesByStudent(GradeSession& s) {
  IoError error;
  std::optional<ReportFiles> files = openReportFiles(s.fs, &error);
  if (!files) return error;
  studentListLoop(s, "ESC to return              Cursor keys and F1 to select", {},
                  [&](const ChosenStudent& student) { chooseSubcategory(s, *files, student); });
  return std::nullopt;
}

}  // namespace tw
