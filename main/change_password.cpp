/*
 * Runs the password change as a chain of unseen prompts, each of which can end it, and then shows
 * how it went. An empty result means ESC was pressed, while a line of text is an outcome to show.
 * The setup in memory changes only after the file has been saved.
 */
#include "main/change_password.h"

#include <optional>
#include <string>

#include "common/screens/messages.h"
#include "common/screens/screen.h"
#include "main/start_up.h"

namespace tw {

namespace {

// Longer than the 10 characters the prompt allows, so 12 typed characters reach the length check
// as 12, not cut to 10.
constexpr size_t kLongestTypedPassword = 255;

// The same colour for text and background stays set on return, so whatever writes next must set
// its own.
std::optional<std::string> askUnseen(Terminal& term, int row, std::string_view prompt) {
  term.setColour(role::Label, 0);
  term.writeAt(row, 1, prompt);
  term.setColour(role::Waiting, role::Waiting);
  return term.readLine(kLongestTypedPassword, Echo::Hidden);
}

// Tries the change; gives the line that says how it went.
std::optional<std::string> changePassword(Platform& p, SetupFile& setup) {
  Terminal& term = p.term;
  std::optional<std::string> current = askUnseen(term, 5, "Current access password: ");
  if (!current) return std::nullopt;
  if (!passwordMatches(setup.accessPassword(), *current)) return message::PasswordNotChanged.fill();

  // Why the last new password was refused; it goes once the next one is typed.
  MessageLine refusal(message::PasswordLength.row);
  std::optional<std::string> first;
  for (;;) {
    first = askUnseen(term, 7, "New access password (4 to 10 characters): ");
    if (!first) return std::nullopt;
    // Clears the old refusal before the check, so a new one shown below stays up.
    refusal.keyPressed(term);
    if (isAcceptablePassword(*first)) break;
    refusal.show(term, message::PasswordLength.fill());
  }
  std::optional<std::string> second = askUnseen(term, 8, "Type the new password again: ");
  if (!second) return std::nullopt;
  if (*first != *second) return message::NewPasswordsDiffer.fill();

  std::optional<std::string> hashed = hashPassword(*first);
  if (!hashed) return message::NewPasswordNotProtected.fill();
  // Work on a copy: if the save fails, `setup` still holds the old hash.
  SetupFile changed = setup;
  changed.accessPassword() = *hashed;
  showSavingLine(term);
  IoResult failed = saveSetupFile(p.fs, changed);
  blankRow(term, 23, role::Waiting, role::Waiting);
  if (failed) return message::NewPasswordMayNotBeSaved.fill({failed->message()});
  setup = changed;
  return message::PasswordChanged.fill();
}

}  // namespace

void changePasswordScreen(Platform& p, SetupFile& setup) {
  Terminal& term = p.term;
  drawFrame(term, p.clock, Frame{"Change Password/Printer", 28, "ESC to return                 ", 24});
  std::optional<std::string> outcome = changePassword(p, setup);
  if (!outcome) return;
  MessageLine(message::PasswordChanged.row).show(term, *outcome);
  term.setColour(role::Label, 0);
  term.writeAt(14, 1, "Press any key to return to the main menu.");
  plainWait(term);
}

}  // namespace tw
