/*
 * Rebuilds the data files for one school year and then starts kelo again. The run state chooses
 * the path: a fresh start goes straight back, CreateDatabases goes straight to the rebuilding, and
 * other states first ask for confirmation and a year. The rebuilding reports each file through a
 * callback that draws the progress line, and its outcome decides which messages are shown before
 * the hand-back. Nothing is written until the questions have been answered.
 */
#include "resetdb/reset_databases.h"

#include <string_view>

#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "common/screens/screen_flow.h"

namespace tw {

namespace {

constexpr int kProgressRow = 13;
constexpr int kYearPromptRow = 12;
constexpr int kHelpRow = 24;

// Callers rely on this not returning: the code after a declined question or a missing year would
// otherwise go on to the reset.
[[noreturn]] void backToMainProgram(Platform& p) {
  clearForLeaving(p.term);
  p.launcher.handOver("kelo");
}

// "Y" or "y" goes on; "N", "n" or ESC declines; any other key is ignored.
bool userConfirms(Platform& p) {
  // The question comes last: the cursor waits behind it.
  drawLines(p.term,
            {{kHelpRow, 1, role::Help, "ESC to return"},
             {7, 1, role::Label, "This option will reset all databases to their initial states.  All attendance,"},
             {8, 1, role::Label, "grade and roster data will be erased."},
             {10, 1, role::Value, "Are you sure you wish to continue? "}});
  for (;;) {
    KeyCode key = clockWait(p.term, p.clock);
    if (isChar(key, 'Y') || isChar(key, 'y')) return true;
    if (isChar(key, 'N') || isChar(key, 'n') || isEsc(key)) return false;
  }
}

// The last line is the fallback for any name not tested above, so a new data file would be
// announced as the GRADES database until it got a line here.
std::string_view progressLine(const DataFile& file) {
  std::string_view name = file.name;
  if (name == kRosterFile) return "Working on the ROSTER database.";
  if (name == kAttendanceFile) return "Working on the ATTENDANCE database.";
  if (name == kGradeIndexFile) return "Working on the GRADES index.";
  return "Working on the GRADES database.";
}

void showProgress(Terminal& term, const DataFile& file) {
  if (std::string_view(file.name) != kRosterFile) blankRow(term, kProgressRow, role::Waiting, role::Waiting);
  term.setColour(role::Label, 0);
  term.moveTo(kProgressRow, 1);
  term.writeLine(progressLine(file));
  term.setColour(role::Waiting, role::Waiting);
}

// Messages after the files were written (or not), one a row from row 15,
// then a wait for any key. ESC is no longer what returns, so its help line goes.
void showAndWait(Terminal& term, const std::vector<std::string>& lines) {
  blankRow(term, kHelpRow, role::Waiting, role::Waiting);
  term.setColour(role::Label, 0);
  int row = message::kResetRow;
  for (const std::string& line : lines) {
    term.moveTo(row++, 1);
    // The cut keeps a long message, such as one with a folder name in it, on its own row; the next
    // message goes on the row directly below.
    term.writeLine(line.substr(0, kScreenColumns - 1));
  }
  // After the loop `row` is the first row not used, so adding one leaves a gap: two messages on
  // rows 15 and 16 put this prompt on row 18.
  term.moveTo(row + 1, 1);
  term.writeLine("Press any key to return.");
  plainWait(term);
}

// The first two results must come with an error set, as it is read there without a check. For a
// replacement the error is optional and tells of a first attempt that failed before the second one
// worked.
void reportOutcome(Terminal& term, const ResetOutcome& outcome) {
  switch (outcome.result) {
    case ResetOutcome::Result::NothingReplaced:
      showAndWait(term, {message::ResetFailure.fill({outcome.error->message()}), message::ResetNotDone.fill()});
      return;
    case ResetOutcome::Result::Unfinished:
      showAndWait(term, {message::ResetFailure.fill({outcome.error->message()}), message::ResetUnfinished.fill(),
                         message::ResetLater.fill()});
      return;
    case ResetOutcome::Result::Replaced: {
      std::vector<std::string> lines;
      if (outcome.error)
        lines = {message::ResetFailure.fill({outcome.error->message()}), message::ResetSecondAttempt.fill(), ""};
      if (!outcome.backupFolder.empty()) lines.push_back(message::BackupKept.fill({outcome.backupFolder}));
      // A replacement with neither an error nor a backup folder has nothing to tell and returns at
      // once, without waiting for a key.
      if (!lines.empty()) showAndWait(term, lines);
      return;
    }
  }
}

}  // namespace

// The first lambda asks and the second judges. A missing value means different things in each:
// from the reading it is ESC and ends the question, from the judging it is a refused answer and
// the hint is shown.
std::optional<int> askSchoolYear(Terminal& term, int defaultYear) {
  const std::string prompt = "School year begins in September of (default = " + std::to_string(defaultYear) + "): ";
  // Said after an answer that was not taken; it goes at the next answer.
  MessageLine hint(message::YearHint.row);
  return askUntilTaken<int>(
      term, hint, message::YearHint.fill({std::to_string(defaultYear)}),
      [&] {
        // Clears a refused answer as well as the prompt before asking again.
        blankRow(term, kYearPromptRow, role::Waiting, role::Waiting);
        term.setColour(role::Label, 0);
        term.writeAt(kYearPromptRow, 1, prompt);
        term.setColour(role::Value, 0);
        return term.readLine(4);
      },
      [&](const std::string& line) -> std::optional<int> {
        if (line.empty()) return defaultYear;
        // Both checks come before the conversion, so std::stoi sees exactly four digits and cannot
        // throw. "85" and "19a5" stop here, while "1900" passes and is refused by the range below.
        if (line.size() != 4 || line.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        int year = std::stoi(line);
        if (year < 1901 || year > 2099) return std::nullopt;
        return year;
      });
}

int runResetProgram(Platform& p, RunState state) {
  // Not started from the main program: back to kelo before drawing anything,
  // and kelo asks for the password whatever the run-state file says.
  if (state == RunState::FreshStart) p.launcher.handOver("kelo", Resume::AsFreshStart);

  drawFrame(p.term, p.clock, Frame{"Reset Databases", 33, {}});
  int year = currentSchoolYear(p.clock.now());
  // For CreateDatabases the teacher has already pressed a key at kelo's notice, so there are no
  // questions and the current school year is used.
  if (state != RunState::CreateDatabases) {
    if (!userConfirms(p)) backToMainProgram(p);
    blankRow(p.term, 10, role::Title, 0);
    p.term.setColour(role::Waiting, role::Waiting);
    std::optional<int> chosen = askSchoolYear(p.term, year);
    if (!chosen) backToMainProgram(p);
    year = *chosen;
  }

  ResetOutcome outcome =
      resetDataFiles(p.fs, year, p.clock.now(), [&](const DataFile& file) { showProgress(p.term, file); });
  reportOutcome(p.term, outcome);
  backToMainProgram(p);
}

}  // namespace tw
