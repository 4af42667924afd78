#include "grades/grade_menu.h"

#include <optional>
#include <string>

#include "common/data_folder.h"
#include "common/grades.h"
#include "common/messages.h"
#include "grades/data_entry.h"
#include "grades/reports.h"

namespace tw {

namespace {

constexpr Position kPark{12, 1};
constexpr int kMenuColumn = 29;

void drawGradeMenu(GradeSession& s) {
  drawFrame(s.p.term, s.p.clock, gradeFrame("ESC to return"));
  drawMenu(s.p.term, kMenuColumn, {{6, "F1", "Enter / Display Grade Data"}, {7, "F2", "Display Grade Reports"}});
  s.p.term.setColour(colour::Black, colour::Black);
  s.p.term.moveTo(kPark.row, kPark.column);
  s.table.sortByName();
}

}  // namespace

bool gradeFilesWhole(FileSystem& fs) {
  for (const DataFile& file : dataFiles()) {
    if (std::string_view(file.name) != kGradeIndexFile && std::string_view(file.name) != kGradeItemFile) continue;
    std::optional<long long> size = fileSize(fs, file.name);
    if (!size || *size != file.size()) return false;
  }
  return true;
}

void gradeMenu(GradeSession& s) {
  MessageLine notice(message::kGradeMenuRow);
  IoResult told;
  for (;;) {
    drawGradeMenu(s);
    if (told) notice.show(s.p.term, message::GradeBookUnread.fill({told->message()}));
    told.reset();
    bool redraw = false;
    while (!redraw) {
      KeyCode key = clockWait(s.p.term, s.p.clock, kPark);
      notice.keyPressed(s.p.term);
      bool entry = isChar(key, 'R'), reports = isChar(key, 'A');
      if (entry || reports) {
        // Nothing is created here: a grade file that is missing or of the
        // wrong size is the reset's to build, never ours to patch.
        if (!gradeFilesWhole(s.p.fs)) {
          notice.show(s.p.term, message::GradeBookDamaged.fill());
          continue;
        }
        if (entry)
          told = dataEntry(s);
        else
          reportsMenu(s);
        redraw = true;
      } else if (isEsc(key)) {
        return;
      }
    }
  }
}

}  // namespace tw
