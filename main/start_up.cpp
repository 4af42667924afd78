#include "main/start_up.h"

#include <string>

#include "common/attendance.h"
#include "common/grades.h"
#include "common/messages.h"
#include "common/screen.h"

namespace tw {

namespace {

// Longest text the password prompt takes; an older file may hold a password
// longer than a new one may be.
constexpr size_t kLongestTypedPassword = 255;

void writeCentred(Terminal& term, int row, int colourNumber, std::string_view text) {
  term.setColour(colourNumber, 0);
  term.writeAt(row, centredColumn(text), text);
}

void drawBox(Terminal& term) {
  std::string across;
  for (int i = 0; i < 28; ++i) across += "═";
  term.setColour(colour::White, 0);
  term.writeAt(7, 25, "╔" + across + "╗");
  for (int row = 8; row <= 15; ++row) {
    term.writeAt(row, 25, "║");
    term.writeAt(row, 54, "║");
  }
  term.writeAt(16, 25, "╚" + across + "╝");
}

// A prompt at column 1 and the text typed behind it, unseen.
std::optional<std::string> askUnseen(Terminal& term, int row, std::string_view prompt, size_t maxLength) {
  term.setColour(colour::Brown, 0);
  term.writeAt(row, 1, prompt);
  term.setColour(colour::Black, colour::Black);
  return term.readLine(maxLength, Echo::Hidden);
}

}  // namespace

void showSplash(Platform& p) {
  Terminal& term = p.term;
  term.setColour(colour::White, 0);
  term.clear();
  drawBox(term);
  writeCentred(term, 9, colour::Green, kProductTitle);
  writeCentred(term, 10, colour::Green, "Version 1.0");
  writeCentred(term, 11, colour::Brown, "The class record keeper");
  writeCentred(term, 12, colour::Brown, "for one teacher, one class");
  writeCentred(term, 13, colour::Cyan, "Roster  Attendance  Grades");
  writeCentred(term, 14, colour::Cyan, "Free software for schools");
  term.setColour(colour::Brown, 0);
  term.writeAt(24, 29, "Press any key to begin");
  term.setColour(colour::Black, colour::Black);
  term.moveTo(23, 1);
  plainWait(term);
  term.clear();
}

Access askAccessPassword(Platform& p, SetupFile& setup) {
  Terminal& term = p.term;
  term.setColour(colour::White, 0);
  term.clear();
  drawTitleAndDate(term, p.clock);
  term.setColour(colour::Brown, 0);
  term.writeAt(5, 1, "Enter access password: ");
  term.setColour(colour::Black, colour::Black);
  std::optional<std::string> typed = term.readLine(kLongestTypedPassword, Echo::Hidden);
  if (!typed) {
    clearForLeaving(term);
    return Access::Refused;
  }
  if (!passwordMatches(setup.accessPassword(), *typed)) {
    term.setColour(colour::BlinkingRed, 0);
    term.writeAt(message::PasswordIncorrect.row, 1, message::PasswordIncorrect.fill());
    term.setColour(colour::Brown, 0);
    term.writeAt(message::HitAnyKeyToExit.row, 1, message::HitAnyKeyToExit.fill());
    plainWait(term);
    clearForLeaving(term);
    return Access::Refused;
  }
  if (!isPasswordHash(setup.accessPassword())) {
    // An older file kept the password as typed: keep its hash from now on.
    // The login stands whether or not that works; a failure is shown.
    std::optional<std::string> hashed = hashPassword(*typed);
    IoResult failed;
    if (hashed) {
      SetupFile upgraded = setup;
      upgraded.accessPassword() = *hashed;
      showSavingLine(term);
      failed = saveSetupFile(p.fs, upgraded);
      if (!failed) setup = upgraded;
    }
    if (!hashed || failed) {
      const Message& said = hashed ? message::StartFailure : message::PasswordNotProtected;
      MessageLine(said.row, colour::Red).show(term, said.fill({hashed ? failed->message() : std::string()}));
      MessageLine(message::PressAnyKeyToGoOn.row).show(term, message::PressAnyKeyToGoOn.fill());
      plainWait(term);
    }
  }
  return Access::Granted;
}

Access chooseFirstPassword(Platform& p, SetupFile& setup) {
  Terminal& term = p.term;
  drawFrame(term, p.clock, Frame{"Choose Access Password", 29, "ESC to exit", 24});
  term.setColour(colour::Brown, 0);
  term.writeAt(5, 1, "No access password has been set. Choose one to guard the start of Tallywick.");
  // Why the last answer was refused; it goes once the next answer is typed.
  MessageLine refusal(message::PasswordLength.row);
  std::string chosen;
  for (;;) {
    std::optional<std::string> first =
        askUnseen(term, 7, "New access password (4 to 10 characters): ", kLongestTypedPassword);
    if (!first) {
      clearForLeaving(term);
      return Access::Refused;
    }
    refusal.keyPressed(term);
    if (!isAcceptablePassword(*first)) {
      refusal.show(term, message::PasswordLength.fill());
      continue;
    }
    std::optional<std::string> second = askUnseen(term, 8, "Type it again: ", kLongestTypedPassword);
    if (!second) {
      clearForLeaving(term);
      return Access::Refused;
    }
    if (*first != *second) {
      refusal.show(term, message::PasswordsDiffer.fill());
      continue;
    }
    chosen = *first;
    break;
  }
  std::optional<std::string> hashed = hashPassword(chosen);
  if (!hashed) {
    endAfterFailure(term, message::PasswordNotProtectedNothingSaved);
    return Access::Failed;
  }
  SetupFile chosenSetup = setup;
  chosenSetup.accessPassword() = *hashed;
  showSavingLine(term);
  if (IoResult failed = saveSetupFile(p.fs, chosenSetup)) {
    endAfterFailure(term, message::PasswordMayNotBeSaved, {failed->message()});
    return Access::Failed;
  }
  setup = chosenSetup;
  return Access::Granted;
}

bool isFirstUse(FileSystem& fs) {
  std::optional<long long> rosterSize = fileSize(fs, kRosterFile);
  if (rosterSize && *rosterSize > 0) return false;
  for (const char* name : {kAttendanceFile, kGradeIndexFile, kGradeItemFile}) {
    if (fileExists(fs, name)) return false;
  }
  return true;
}

int createDatabasesPath(Platform& p, std::optional<RosterFile>& roster) {
  Terminal& term = p.term;
  bool firstUse = isFirstUse(p.fs);
  term.setColour(colour::White, 0);
  term.clear();
  drawTitleAndDate(term, p.clock);
  term.setColour(colour::Red, 0);
  if (firstUse) {
    term.writeAt(12, 1, "The databases have not been created.  Press any key to create them.");
  } else {
    // kelodb replaces every data file: a damaged roster beside a year of
    // attendance and grades must not cost them without a word.
    term.writeAt(12, 1, "The roster file is missing or damaged.  Press any key to create new databases.");
    term.writeAt(13, 1, "The data files now present will be kept in a backup folder first.");
  }
  term.setColour(colour::Black, colour::Black);
  plainWait(term);
  if (roster) {
    static_cast<void>(roster->close());
    roster.reset();
  }
  if (IoResult failed = writeRunState(p.fs, RunState::CreateDatabases)) {
    return endAfterFailure(term, message::RunStateNotWritten, {failed->message()});
  }
  clearForLeaving(term);
  p.launcher.handOver("kelodb");
}

void showSavingLine(Terminal& term) {
  term.setColour(colour::Brown, 0);
  term.moveTo(23, 1);
  term.writeLine("Saving data. Please wait.....");
  term.setColour(colour::Black, colour::Black);
}

int endAfterFailure(Terminal& term, const Message& said, std::initializer_list<std::string_view> values) {
  MessageLine(said.row, colour::Red).show(term, said.fill(values));
  MessageLine(message::HitAnyKeyToExit.row).show(term, message::HitAnyKeyToExit.fill());
  plainWait(term);
  clearForLeaving(term);
  return 1;
}

}  // namespace tw
