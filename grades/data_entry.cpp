#include "grades/data_entry.h"

#include <array>
#include <vector>

#include "common/records/grades.h"
#include "common/screens/messages.h"
#include "common/screens/pages.h"
#include "common/screens/screen_flow.h"
#include "common/text/text.h"
#include "grades/category_cells.h"
#include "grades/grade_grid.h"

namespace tw {

namespace {

constexpr std::string_view kSelectHelp = "ESC to return      Cursor and F1 to select";
constexpr std::string_view kCategoryHelp = "ESC to return      Cursor and F1 to select      F2 - Rename subcategory";
constexpr std::string_view kNameHelp = "Enter new information            F4 - Exit without saving";
constexpr std::string_view kNameSaveHelp = "F1 - Save and exit      F4 - Exit without saving                      ";
constexpr std::string_view kItemHelp = "Enter new information          F4 - Exit without saving";
constexpr std::string_view kItemSaveHelp = "F1 - Save and exit      F4 - Exit without saving";
constexpr std::string_view kItemSelected = "Item selected = ";

constexpr std::string_view kNamePrompt = "Enter new category name: ";
constexpr std::string_view kSubcategoryNamePrompt = "Enter new subcategory name: ";
constexpr size_t kCategoryNameLength = 15;
constexpr int kNameConfirmRow = 13;

constexpr std::string_view kWeightPrompt = "Enter the test weight (1 - 9, default = 1): ";
constexpr std::string_view kCommentPrompt = "Enter a comment for this entry (maximum of 80 characters):";
constexpr int kItemConfirmRow = 15;
// The longest line a confirmation reads (it is never shown).
constexpr size_t kConfirmLength = 40;

// What data entry keeps from the grade menu to ESC on the selection screen.
struct DataEntry {
  GradeSession& s;
  GradeItemFile& items;
  GradeIndexTable index;  // as the file holds it; the name screens keep it so
  ChosenSubcategory chosen = {};

  Terminal& term() { return s.term; }
};

// A prompt in colour 6 at column 1 of its row, the rest of the row blank.
void prompt(Terminal& term, int row, std::string_view text) {
  blankRow(term, row);
  term.setColour(role::Label, 0);
  term.writeAt(row, 1, text);
}

// One line typed at the cursor in colour 7, of at most maxBytes bytes and
// maxCells characters. "E" (typed, or F4) and ESC leave: nullopt. Dates and
// weights take ASCII; names and comments any character of one cell.
std::optional<std::string> readEntry(Terminal& term, size_t maxBytes, Accept accept = Accept::Ascii,
                                     size_t maxCells = kScreenColumns) {
  term.setColour(role::Value, 0);
  std::optional<std::string> line = term.readLine(maxBytes, Echo::Visible, accept, maxCells);
  if (!line || *line == "E") return std::nullopt;
  return line;
}

// Lines read unseen until one is "R" (save: true) or "E" (leave; ESC too).
bool confirmed(Terminal& term, int row) {
  for (;;) {
    term.moveTo(row, 1);
    term.setColour(role::Waiting, role::Waiting);
    std::optional<std::string> line = term.readLine(kConfirmLength, Echo::Hidden);
    if (!line || *line == "E") return false;
    if (*line == "R") return true;
  }
}

// A failure told on its row; the screen goes on at the next key.
void tellFailure(Terminal& term, const Message& said, const IoError& error) {
  MessageLine(said.row).show(term, said.fill({error.message()}));
  plainWait(term);
}

// A name that is blank would never show again as a name to give, and one
// beginning with "Cat" would count as unused.
bool refusedCategoryName(std::string_view name) {
  return name.find_first_not_of(' ') == std::string_view::npos || beginsWith(name, kUnusedCategoryPrefix);
}
bool refusedSubcategoryName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

// The longest subcategory name that leaves a blank before the next cell on
// the selection screen (ten columns apart); the last one has the field's 15.
size_t subcategoryNameLength(int subcategory) {
  return subcategory == kSubcategories ? gradeIndexField::SubcategoryName.length : 9;
}

// What the name screen renames: a category (subcategory 0), or one
// subcategory of it, with the texts its cells show.
struct NameTarget {
  int category;
  int subcategory;
  std::string oldText;       // the cell's text
  std::string categoryText;  // its category's cell text (for a subcategory)

  bool isCategory() const { return subcategory == 0; }
  std::string shown() const { return isCategory() ? oldText : oldText + " - " + categoryText; }
};

// Every category's name is written again from its cell, the new one
// followed by a blank as its cell would show it.
void saveCategoryName(DataEntry& e, int category, const std::string& name) {
  std::array<std::string, kCategories> names;
  for (int c = 1; c <= kCategories; ++c) {
    std::string cellText = c == category ? name + " " : trimForDisplay(e.index.categoryName(c), kCategoryNameLength);
    names[static_cast<size_t>(c - 1)] = fitToWidth(cellText + "     ", kCategoryNameLength);
  }
  const std::string& newName = names[static_cast<size_t>(category - 1)];
  if (IoResult failed = writeCategoryNames(e.s.fs, names)) {
    // Part of the index may have been written: from now on the screens show
    // what the file holds, and the name counts as saved only if its last
    // record (the one that counts) carries it.
    GradeIndexTable reread;
    if (!loadGradeIndex(e.s.fs, reread)) e.index = reread;
    if (e.index.categoryName(category) != newName) tellFailure(e.term(), message::NameNotSaved, *failed);
    return;
  }
  e.index.categoryNames = names;
}

void saveSubcategoryName(DataEntry& e, int category, int subcategory, const std::string& name) {
  if (IoResult failed = writeSubcategoryName(e.s.fs, category, subcategory, name)) {
    tellFailure(e.term(), message::NameNotSaved, *failed);
    return;
  }
  e.index.subcategoryNames.at(static_cast<size_t>(category - 1)).at(static_cast<size_t>(subcategory - 1)) =
      fitToWidth(name, gradeIndexField::SubcategoryName.length);
}

// The name screen for a category (unused or named) or a subcategory: the
// new name typed, "Changing OLD to NEW" shown, and written on F1.
void nameScreen(DataEntry& e, const NameTarget& target) {
  Terminal& term = e.term();
  EntryBindings bindings(term);
  drawFrame(term, e.s.clock, gradeFrame(kNameHelp));
  drawLabelled(term, 4, 1, kItemSelected, target.shown());
  MessageLine refusal(message::CategoryNameRefused.row);
  // The field's bytes, and no more characters than the cell shows.
  const size_t maxBytes = target.isCategory() ? kCategoryNameLength : gradeIndexField::SubcategoryName.length;
  const size_t maxCells = target.isCategory() ? kCategoryNameLength : subcategoryNameLength(target.subcategory);
  const Message& refused = target.isCategory() ? message::CategoryNameRefused : message::SubcategoryNameRefused;
  std::optional<std::string> typed = askUntilTaken<std::string>(
      term, refusal, refused.fill(),
      [&] {
        prompt(term, 6, target.isCategory() ? kNamePrompt : kSubcategoryNamePrompt);
        return readEntry(term, maxBytes, Accept::Text, maxCells);
      },
      [&](const std::string& line) -> std::optional<std::string> {
        if (target.isCategory() ? refusedCategoryName(line) : refusedSubcategoryName(line)) return std::nullopt;
        return line;
      });
  if (!typed) return;
  const std::string& name = *typed;
  term.setColour(role::Label, 0);
  term.writeAt(8, 1, "Changing " + target.oldText + " to " + name);
  term.setColour(role::Help, 0);
  term.writeAt(25, 1, kNameSaveHelp);
  if (!confirmed(term, kNameConfirmRow)) return;
  if (target.isCategory())
    saveCategoryName(e, target.category, name);
  else
    saveSubcategoryName(e, target.category, target.subcategory, name);
}

// A real date typed as M/D/YY or MM/DD/YY, as "MM/DD/YY"; nullopt otherwise.
std::optional<std::string> itemDateFrom(std::string_view typed) {
  std::array<int, 3> parts{};
  std::array<size_t, 3> digits{};
  size_t part = 0;
  for (char c : typed) {
    if (c == '/') {
      if (++part > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      ++digits[part];
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 2)
    return std::nullopt;
  int month = parts[0], day = parts[1], year = parts[2];
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  if (month == 2 && day == 29 && year % 4 != 0) return std::nullopt;
  auto two = [](int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
  return two(month) + "/" + two(day) + "/" + two(year);
}

// What the new-item screen asks for, as the item will store it.
struct ItemSettings {
  std::string date;
  std::string weight;
  std::string comment;
};

// The date (Enter: today), the weight (Enter: 1) and the comment, each asked
// again after a refused answer; nullopt when the teacher leaves.
std::optional<ItemSettings> askItemSettings(Terminal& term, const std::string& today) {
  MessageLine refusal(message::DateRefused.row);
  std::optional<std::string> date = askUntilTaken<std::string>(
      term, refusal, message::DateRefused.fill(),
      [&] {
        prompt(term, 8, "Enter the date to use (MM/DD/YY, default = " + today + "): ");
        return readEntry(term, gradeItemField::ItemDate.length);
      },
      [&](const std::string& line) { return line.empty() ? today : itemDateFrom(line); });
  if (!date) return std::nullopt;

  prompt(term, 11, "A test weight of 5 weighs 5X more than 1 effectively counting as 5 tests");
  std::optional<std::string> weight = askUntilTaken<std::string>(
      term, refusal, message::WeightRefused.fill(),
      [&] {
        prompt(term, 10, kWeightPrompt);
        return readEntry(term, 2);
      },
      [](const std::string& line) -> std::optional<std::string> {
        if (line.empty()) return "1";
        if (line.size() == 1 && line[0] >= '1' && line[0] <= '9') return line;
        return std::nullopt;
      });
  if (!weight) return std::nullopt;

  prompt(term, 12, kCommentPrompt);
  term.moveTo(13, 1);
  std::optional<std::string> comment = readEntry(term, gradeItemField::Comment.length, Accept::Text);
  if (!comment) return std::nullopt;
  return ItemSettings{*date, *weight, *comment};
}

// Writes the settings into the item's record, read and written back whole.
IoResult saveItemSettings(GradeItemFile& items, int record, const ItemSettings& settings) {
  GradeItemRecord item;
  if (IoResult failed = items.read(record, item)) return failed;
  item.itemDate = fitToWidth(settings.date, gradeItemField::ItemDate.length);
  item.comment = fitToWidth(settings.comment, gradeItemField::Comment.length);
  item.weight = fitToWidth(settings.weight, gradeItemField::Weight.length);
  return items.write(record, item);
}

// The new-item screen for item k. Gives the date now stored, or nullopt when
// the teacher left (or the item could not be written) and it is still undated.
std::optional<std::string> newItemScreen(DataEntry& e, int k, const std::string& shownDate) {
  Terminal& term = e.term();
  EntryBindings bindings(term);
  drawFrame(term, e.s.clock, gradeFrame(kItemHelp));
  drawLabelled(term, 4, 1, kItemSelected, e.chosen.shown());
  prompt(term, 6, "The date for this item is not set.");
  std::optional<ItemSettings> settings = askItemSettings(term, todaysItemDate(e.s.clock));
  if (!settings) return std::nullopt;

  prompt(term, 14, "Changing " + shownDate + " to " + settings->date);
  // Blank-filled to the length of the line it replaces, which would show through.
  term.setColour(role::Help, 0);
  term.writeAt(25, 1, fitToWidth(kItemSaveHelp, kItemHelp.size()));
  if (!confirmed(term, kItemConfirmRow)) return std::nullopt;

  if (IoResult failed = saveItemSettings(e.items, e.chosen.firstItemRecord + k - 1, *settings)) {
    tellFailure(term, message::ItemNotSaved, *failed);
    return std::nullopt;
  }
  return settings->date;
}

// The 144 items of the chosen subcategory, read afresh each time they are
// drawn, until ESC or saved grades.
void itemGrid(DataEntry& e) {
  Terminal& term = e.term();
  const Clock& clock = e.s.clock;
  F1Unbound f1(term);
  std::vector<GradeItemRecord> records;
  ChoiceList items{{}, gridMoves::kEightAcrossByColumn};
  runList(term, clock, items,
          {[&] {
             drawFrame(term, clock, gradeFrame(kSelectHelp));
             drawLabelled(term, 4, 1, kItemSelected, e.chosen.shown());
             if (IoResult failed = e.items.readSubcategory(e.chosen.firstItemRecord, records)) {
               tellFailure(term, message::ItemsNotRead, *failed);
               return false;
             }
             items.list = pages::kItemGrid.list([&](int k) { return records[static_cast<size_t>(k - 1)].itemDate; });
             // The last item dated today, if there is one, is the item to work on.
             const std::string today = todaysItemDate(clock);
             for (int k = 1; k <= kItemsInUse; ++k)
               if (records[static_cast<size_t>(k - 1)].itemDate == today) items.remembered = k;
             return true;
           },
           [&](int k) {
             const GradeItemRecord& chosen = records[static_cast<size_t>(k - 1)];
             std::string date = chosen.itemDate;
             if (chosen.isUndated()) {
               std::optional<std::string> dated = newItemScreen(e, k, date);
               if (!dated) return Next::Redraw;
               date = *dated;
             }
             return gradeGrid(e.s, e.items, e.chosen, k, date);
           }});
  term.setColour(role::Value, 0);
}

// The 50 category and subcategory cells, until ESC. F1 on a category cell
// names or renames the category, on a subcategory cell opens its items; F2
// ("A") on a subcategory cell renames the subcategory.
void selectionScreen(DataEntry& e) {
  Terminal& term = e.term();
  F1Unbound f1(term);
  ChoiceList cells{{}, gridMoves::kFiveAcross};
  auto cellText = [&](int k) -> const std::string& { return cells.list.items[static_cast<size_t>(k - 1)].text; };
  auto rename = [&](int k) {
    CategoryCell cell = categoryCell(k);
    cells.remembered = k;
    if (cell.isCategory())
      nameScreen(e, {cell.category, 0, cellText(k), cellText(k)});
    else
      nameScreen(e, {cell.category, cell.subcategory, cellText(k), cellText(k - cell.subcategory)});
    return Next::Redraw;
  };
  runList(term, e.s.clock, cells,
          {[&] {
             drawFrame(term, e.s.clock, gradeFrame(kCategoryHelp));
             // The names as the index holds them now: a name screen may have changed one.
             cells.list = categoryCells(e.index);
             return true;
           },
           [&](int k) {
             CategoryCell cell = categoryCell(k);
             if (cell.isCategory()) return rename(k);
             e.chosen = {cell.category, cell.subcategory, cellText(k), cellText(k - cell.subcategory),
                         e.index.firstItemRecord(cell.category, cell.subcategory)};
             itemGrid(e);
             return Next::Redraw;
           },
           [&](const KeyCode& key, int k) {
             if (!isChar(key, 'A') || categoryCell(k).isCategory()) return Next::Stay;
             return rename(k);
           }});
  term.setColour(role::Value, 0);
}

}  // namespace

std::string todaysItemDate(const Clock& clock) {
  std::string date = clock.date();  // MM-DD-YYYY
  return date.substr(0, 2) + "/" + date.substr(3, 2) + "/" + date.substr(8, 2);
}

IoResult dataEntry(GradeSession& s) {
  GradeIndexTable index;
  if (IoResult failed = loadGradeIndex(s.fs, index)) return failed;
  IoError error;
  std::optional<GradeItemFile> items = GradeItemFile::open(s.fs, &error);
  if (!items) return error;
  DataEntry entry{s, *items, index};
  selectionScreen(entry);
  return items->close();
}

}  // namespace tw
