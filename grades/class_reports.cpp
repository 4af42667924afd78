#include "grades/class_reports.h"

#include "common/picture.h"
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
bool showOneCategory(GradeSession& s, const ReportFiles& files, int c, const std::string& listText) {
  CategoryAverages averages;
  if (categoryAverages(files, c, 1, s.table.highestSlot, averages)) return false;
  Terminal& term = s.p.term;
  drawFrame(term, s.p.clock, gradeFrame("ESC to return"));
  drawLabelled(term, 5, 1, "Category selected - ", listText);
  for (int sub = 1; sub <= kSubcategories; ++sub) {
    const WeightedAverage& average = averages.subcategory(sub);
    int row = 7 + sub;
    term.setColour(colour::White, 0);
    term.writeAt(row, 1, files.index.subcategoryName(c, sub));
    term.writeAt(row, 25, average.shown(kNotAvailable));
    term.setColour(colour::Brown, 0);
    term.writeAt(row, 40, "Based on " + formatPicture(average.count, "#,###") + " grades");
  }
  drawLabelled(term, 13, 1, "Average grade for category = ", averages.category.shown(kNotAvailable));
  waitForEsc(term, s.p.clock);
  return true;
}

}  // namespace

void summaryByCategory(GradeSession& s) {
  std::optional<ReportFiles> files = openReportFiles(s.p.fs);
  if (!files) return;
  Terminal& term = s.p.term;
  term.setColour(colour::White, 0);
  drawFrame(term, s.p.clock, gradeFrame("ESC to return"));
  drawLines(
      term,
      {{5, 1, colour::Brown, "Category"}, {5, 20, colour::Brown, "Average Grade"}, {5, 35, colour::Brown, "# grades"}});
  for (int c = 1; c <= kCategories; ++c) {
    // A category still named "Cat..." is not in use: it shows no grades, whatever its items hold.
    WeightedAverage average;
    const std::string& name = files->index.categoryName(c);
    if (isCategoryInUse(name) && categoryTotal(*files, c, 1, s.table.highestSlot, average)) return;
    int row = 5 + c;
    term.setColour(colour::White, 0);
    term.writeAt(row, 1, name);
    term.writeAt(row, 24, average.shown(kNotAvailable));
    term.writeAt(row, 36, formatPicture(average.count, "##,###"));
  }
  waitForEsc(term, s.p.clock);
}

void summaryOfOneCategory(GradeSession& s) {
  std::optional<ReportFiles> files = openReportFiles(s.p.fs);
  if (!files) return;
  Terminal& term = s.p.term;
  F1Unbound f1(term);  // F1 acts on the highlighted category until the list is left
  SelectionList list = categoryList(files->index);
  int remembered = 1;
  for (;;) {
    drawFrame(term, s.p.clock, gradeFrame("ESC to return      Cursor and F1 to select"));
    list.selected = list.previous = remembered;
    list.writeAll(term);
    Selection step = chooseFromList(term, s.p.clock, list, gridMoves::kOneColumn);
    if (step.kind == Selection::Kind::Escape) break;
    remembered = list.selected;
    if (!showOneCategory(s, *files, remembered, list.items[static_cast<size_t>(remembered - 1)].text)) break;
  }
  term.setColour(colour::White, 0);
}

}  // namespace tw
