/*
 * Takes the teacher from the splash screen through the password, or passes control to kelodb when
 * the roster cannot be used. Both password steps work on a copy of the setup and assign it to the
 * caller's object after a successful save, so memory does not run ahead of the file. Hashing and
 * writing failures that end the program go through endAfterFailure. The hand-over to kelodb
 * depends on the run state being written first.
 */
#include "main/start_up.h"

#include <string>

#include "common/records/attendance.h"
#include "common/records/grades.h"
#include "common/screens/messages.h"
#include "common/screens/screen.h"

namespace tw {

namespace {

// Longest text the password prompt takes; an older file may hold a password
// longer than a new one may be.
constexpr size_t kLongestTypedPassword = 255;

// The border is built by appending because "═" takes several bytes in UTF-8 and cannot be a
// repeated char. With the left edge at column 25, the 28 pieces fill columns 26 to 53 and the
// right edge falls on 54.
void drawBox(Terminal& term) {
  std::string across;
  for (int i = 0; i < 28; ++i) across += "═";
  term.setColour(role::Value, 0);
  term.writeAt(7, 25, "╔" + across + "╗");
  for (int row = 8; row <= 15; ++row) {
    term.writeAt(row, 25, "║");
    term.writeAt(row, 54, "║");
  }
  term.writeAt(16, 25, "╚" + across + "╝");
}

// A prompt at column 1 and the text typed behind it, unseen.
std::optional<std::string> askUnseen(Terminal& term, int row, std::string_view prompt, size_t maxLength) {
  term.setColour(role::Label, 0);
  term.writeAt(row, 1, prompt);
  term.setColour(role::Waiting, role::Waiting);
  return term.readLine(maxLength, Echo::Hidden);
}

}  // namespace

void showSplash(Platform& p) {
  Terminal& term = p.term;
  term.setColour(role::Value, 0);
  term.clear();
  drawBox(term);
  // The lines in the box, each centred on its row.
  auto centred = [](int row, int colourNumber, std::string_view text) {
    return TextLine{row, centredColumn(text), colourNumber, text};
  };
  drawLines(term, {centred(9, role::ProductTitle, kProductTitle),
                   centred(10, role::ProductTitle, "Version 1.0"),
                   centred(11, role::Label, "The class record keeper"),
                   centred(12, role::Label, "for one teacher, one class"),
                   centred(13, role::Title, "Roster  Attendance  Grades"),
                   centred(14, role::Title, "Free software for schools"),
                   {24, 29, role::Label, "Press any key to begin"}});
  term.setColour(role::Waiting, role::Waiting);
  term.moveTo(23, 1);
  plainWait(term);
  term.clear();
}

Access askAccessPassword(Platform& p, SetupFile& setup) {
  Terminal& term = p.term;
  term.setColour(role::Value, 0);
  term.clear();
  drawTitleAndDate(term, p.clock);
  term.setColour(role::Label, 0);
  term.writeAt(5, 1, "Enter access password: ");
  term.setColour(role::Waiting, role::Waiting);
  std::optional<std::string> typed = term.readLine(kLongestTypedPassword, Echo::Hidden);
  // No value means ESC; an empty line is still an answer and goes on to be compared.
  if (!typed) {
    clearForLeaving(term);
    return Access::Refused;
  }
  if (!passwordMatches(setup.accessPassword(), *typed)) {
    term.setColour(role::Alarm, 0);
    term.writeAt(message::PasswordIncorrect.row, 1, message::PasswordIncorrect.fill());
    term.setColour(role::Label, 0);
    term.writeAt(message::HitAnyKeyToExit.row, 1, message::HitAnyKeyToExit.fill());
    plainWait(term);
    clearForLeaving(term);
    return Access::Refused;
  }
  // This has to come after the match: the hash is made from the typed text, which is known to be
  // the right password from here on.
  if (!isPasswordHash(setup.accessPassword())) {
    // An older file kept the password as typed: keep its hash from now on.
    // The login stands whether or not that works; a failure is shown.
    std::optional<std::string> hashed = hashPassword(*typed);
    IoResult failed;
    if (hashed) {
      // Until the save succeeds the caller's setup keeps the old password, the one the file is
      // expected to hold.
      SetupFile upgraded = setup;
      upgraded.accessPassword() = *hashed;
      showSavingLine(term);
      failed = saveSetupFile(p.fs, upgraded);
      if (!failed) setup = upgraded;
    }
    if (!hashed || failed) {
      // Two different failures meet here. Without a hash there was no attempt to save, so `failed`
      // is empty and its message may be read only when `hashed` is set.
      const Message& said = hashed ? message::StartFailure : message::PasswordNotProtected;
      MessageLine(said.row, role::Warning).show(term, said.fill({hashed ? failed->message() : std::string()}));
      MessageLine(message::PressAnyKeyToGoOn.row).show(term, message::PressAnyKeyToGoOn.fill());
      plainWait(term);
    }
  }
  return Access::Granted;
}

// Loops until two acceptable, equal answers are given, then hashes and saves. Either refusal
// starts again at the first prompt, so a mismatch also means typing the first answer anew. ESC at
// either prompt leaves before anything is hashed or written.
Access chooseFirstPassword(Platform& p, SetupFile& setup) {
  Terminal& term = p.term;
  drawFrame(term, p.clock, Frame{"Choose Access Password", 29, "ESC to exit", 24});
  term.setColour(role::Label, 0);
  term.writeAt(5, 1, "No access password has been set. Choose one to guard the start of Tallywick.");
  // Why the last answer was refused; it goes once the next answer is typed.
  MessageLine refusal(message::PasswordLength.row);
  std::string chosen;
  for (;;) {
    // The limit is far above the ten characters allowed so that an overlong answer arrives whole
    // and is refused. With a limit of 10, a password of 12 characters could be cut to its first
    // ten and accepted without the teacher, who cannot see it, knowing.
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
    // The same message line serves both refusals, so clearing it after the next first answer
    // removes whichever was shown.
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
  // A failed save returns with the caller's setup unchanged, because the new hash is placed in
  // this copy.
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

// The roster is judged by its size, the other files by being there at all: even an empty
// attendance file makes this false.
bool isFirstUse(FileSystem& fs) {
  std::optional<long long> rosterSize = fileSize(fs, kRosterFile);
  if (rosterSize && *rosterSize > 0) return false;
  for (const char* name : {kAttendanceFile, kGradeIndexFile, kGradeItemFile}) {
    if (fileExists(fs, name)) return false;
  }
  return true;
}

// There is no return after the hand-over, which therefore must not come back. The one ordinary way
// out is the failed run state, whose exit status is given to the caller.
int createDatabasesPath(Platform& p, std::optional<RosterFile>& roster) {
  Terminal& term = p.term;
  // Looked up before anything is drawn, since it decides which of the two notices the teacher
  // reads before pressing a key.
  bool firstUse = isFirstUse(p.fs);
  term.setColour(role::Value, 0);
  term.clear();
  drawTitleAndDate(term, p.clock);
  if (firstUse) {
    drawLines(term, {{12, 1, role::Warning, "The databases have not been created.  Press any key to create them."}});
  } else {
    // kelodb replaces every data file: a damaged roster beside a year of
    // attendance and grades must not cost them without a word.
    drawLines(term,
              {{12, 1, role::Warning, "The roster file is missing or damaged.  Press any key to create new databases."},
               {13, 1, role::Warning, "The data files now present will be kept in a backup folder first."}});
  }
  term.setColour(role::Waiting, role::Waiting);
  plainWait(term);
  // kelodb replaces the roster file, so this program lets go of it first. The optional is emptied
  // too: if the run state then cannot be written, the caller is left without an open roster.
  if (roster) {
    static_cast<void>(roster->close());
    roster.reset();
  }
  // kelodb acts on this state: with CreateDatabases it skips the confirmation and the school-year
  // question. Handing over without it could bring up the wrong path there.
  if (IoResult failed = writeRunState(p.fs, RunState::CreateDatabases)) {
    return endAfterFailure(term, message::RunStateNotWritten, {failed->message()});
  }
  clearForLeaving(term);
  p.launcher.handOver("kelodb");
}

void showSavingLine(Terminal& term) {
  term.setColour(role::Label, 0);
  term.moveTo(23, 1);
  term.writeLine("Saving data. Please wait.....");
  term.setColour(role::Waiting, role::Waiting);
}

// Gives 1 so that a caller returning an exit status can pass it straight on; the password screen
// ignores it and returns Access::Failed instead.
int endAfterFailure(Terminal& term, const Message& said, std::initializer_list<std::string_view> values) {
  MessageLine(said.row, role::Warning).show(term, said.fill(values));
  MessageLine(message::HitAnyKeyToExit.row).show(term, message::HitAnyKeyToExit.fill());
  plainWait(term);
  clearForLeaving(term);
  return 1;
}

}  // namespace tw
