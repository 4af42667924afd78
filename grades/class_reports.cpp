#include "grades/class_reports.h"

#include "common/screens/screen_flow.h"
#include "common/text/picture.h"
#include "grades/reports_data.h"

namespace tw {

namespace {

constexpr std::string_view kNotAvailable = "  N/A";

// The category list of F2: ten cells at column 33, rows 5 to 14, the names trimmed.
SelectionList categoryList(const GradeIndexTable& index) {
  SelectionList list;
  list.blankAfterPrevious = false;
  for (int c = 1; c <= kCategories; ++c) {
    const std::string& name = index.categoryName(c);
    list.items.push_back({{4 + c, 33}, trimForDisplay(name, name.size())});
  }
  return list;
}

// The report on category c: its four subcategories, each with its count of
// grades, and the category's average from their totals together. Every
// category is reported, also one whose name still begins with "Cat".
void showOneCategory(GradeSession& s, const ReportFiles& files, int c, const std::string& listText) {
  ReadFailures failures;
  const CategoryFigures figures = categoryFigures(files, c, 1, s.table.highestSlot, failures);
  Terminal& term = s.term;
  drawFrame(term, s.clock, gradeFrame("ESC to return"));
  drawLabelled(term, 5, 1, "Category selected - ", listText);
  for (int sub = 1; sub <= kSubcategories; ++sub) {
    int row = 7 + sub;
    term.setColour(role::Value, 0);
    term.writeAt(row, 1, files.index.subcategoryName(c, sub));
    term.writeAt(row, 25, figures.subcategoryShown(sub, kNotAvailable));
    if (!figures.subcategory(sub)) continue;
    term.setColour(role::Label, 0);
    term.writeAt(row, 40, "Based on " + formatPicture(figures.subcategory(sub)->count, "#,###") + " grades");
  }
  drawLabelled(term, 13, 1, "Average grade for category = ", figures.categoryShown(kNotAvailable));
  failures.tell(term);
  waitForEsc(term, s.clock, kReportPark);
}

}  // namespace

IoResult summaryByCategory(GradeSession& s) {
  IoError error;
  std::optional<ReportFiles> files = openReportFiles(s.fs, &error);
  if (!files) return error;
  Terminal& term = s.term;
  term.setColour(role::Value, 0);
  drawFrame(term, s.clock, gradeFrame("ESC to return"));
  drawLines(term,
            {{5, 1, role::Label, "Category"}, {5, 20, role::Label, "Average Grade"}, {5, 35, role::Label, "# grades"}});
  ReadFailures failures;
  for (int c = 1; c <= kCategories; ++c) {
    // A category still named "Cat..." is not in use: it shows no grades, whatever its items hold.
    WeightedAverage average;
    const std::string& name = files->index.categoryName(c);
    IoResult failed;
    if (isCategoryInUse(name)) failed = categoryTotal(*files, c, 1, s.table.highestSlot, average);
    failures.note(failed);
    int row = 5 + c;
    term.setColour(role::Value, 0);
    term.writeAt(row, 1, name);
    term.writeAt(row, 24, failed ? std::string(kNotRead) : average.shown(kNotAvailable));
    if (!failed) term.writeAt(row, 36, formatPicture(average.count, "##,###"));
  }
  failures.tell(term);
  waitForEsc(term, s.clock, kReportPark);
  return std::nullopt;
}

IoResult summaryOfOneCategory(GradeSession& s) {
  IoError error;
  std::optional<ReportFiles> files = openReportFiles(s.fs, &error);
  if (!files) return error;
  Terminal& term = s.term;
  F1Unbound f1(term);  // F1 acts on the highlighted category until the list is left
  ChoiceList categories{categoryList(files->index), gridMoves::kOneColumn};
  runList(term, s.clock, categories,
          {[&] {
             drawFrame(term, s.clock, gradeFrame("ESC to return      Cursor and F1 to select"));
             return true;
           },
           [&](int c) {
             showOneCategory(s, *files, c, categories.list.items[static_cast<size_t>(c - 1)].text);
             return Next::Redraw;
           }});
  term.setColour(role::Value, 0);
  return std::nullopt;
}

}  // namespace tw
