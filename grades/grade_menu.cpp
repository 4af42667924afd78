/*
 * Checks the sizes of the two grade files and runs the menu whose entries depend on them.
 * withWholeFiles wraps both actions, so the sizes are checked again at each choice, and a mismatch
 * stays on the menu with a message instead of opening the screen. Drawing the menu also sorts the
 * roster table shared through the session.
 */
#include "grades/grade_menu.h"

#include <optional>
#include <string>

#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/screens/messages.h"
#include "common/screens/screen_flow.h"
#include "grades/data_entry.h"
#include "grades/reports.h"

namespace tw {

namespace {

constexpr Position kPark{12, 1};
constexpr int kMenuColumn = 29;

}  // namespace

bool gradeFilesWhole(FileSystem& fs) {
  for (const DataFile& file : dataFiles()) {
    if (std::string_view(file.name) != kGradeIndexFile && std::string_view(file.name) != kGradeItemFile) continue;
    // Without a size the file counts as not whole; that test comes first because *size needs a
    // value.
    std::optional<long long> size = fileSize(fs, file.name);
    if (!size || *size != file.size()) return false;
  }
  return true;
}

void gradeMenu(GradeSession& s) {
  MessageLine notices(message::kGradeMenuRow);
  // Nothing is created here: a grade file that is missing or of the wrong
  // size is the reset's to build, never ours to patch.
  auto withWholeFiles = [&s](std::function<Outcome()> open) {
    // open is copied because this closure outlives the withWholeFiles call that made it; s still
    // refers to the caller's session, which lasts until runMenu returns.
    return [&s, open] {
      if (!gradeFilesWhole(s.fs)) return Outcome{Next::Stay, message::GradeBookDamaged.fill()};
      return open();
    };
  };
  MenuScreen menu{[&] {
                    drawFrame(s.term, s.clock, gradeFrame("ESC to return"));
                    s.table.sortByName();
                  },
                  kMenuColumn,
                  kPark,
                  {{6, "F1", "Enter / Display Grade Data", 'R', withWholeFiles([&] {
                      IoResult failed = dataEntry(s);
                      return Outcome{Next::Redraw, failed ? message::GradeBookUnread.fill({failed->message()}) : ""};
                    })},
                   {7, "F2", "Display Grade Reports", 'A', withWholeFiles([&] {
                      reportsMenu(s);
                      return Outcome{};
                    })}},
                  &notices};
  runMenu(s.term, s.clock, menu);
}

}  // namespace tw
