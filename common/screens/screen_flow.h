// What a screen does after a key, and the loops the screens run on it: a menu
// from its table of entries, a list that remembers its choice, a question
// asked until its answer is taken, and the wait until ESC.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/screens/screen.h"

namespace tw {

// What a screen does next, as a key's handler (or a screen it opened) says.
enum class Next {
  Stay,    // wait for the next key: nothing was drawn over the screen
  Redraw,  // draw the screen in full again, then wait
  Leave    // back to the screen this one was entered from
};

// What next, and what to tell on the screen's message row when it waits
// again (after the redraw, if one is asked for). An empty notice tells nothing.
struct Outcome {
  Next next = Next::Redraw;
  std::string notice = {};
};

// One entry of a menu: its row, its key's name and label as drawn
// ("F1 - Roster Maintenance"), the character that chooses it (the function
// key's capital letter, or ESC), and what it does. Both may depend on the
// state when the menu is drawn: a note that follows the label
// (" (no students to display)"), and whether the key works now.
struct MenuChoice {
  int row;
  std::string_view keyName;
  std::string_view label;
  char key;
  std::function<Outcome()> action;
  std::function<std::string_view()> note = {};
  std::function<bool()> available = {};
};

struct MenuScreen {
  std::function<void()> drawScreen;  // everything but the entries: the frame, a count line, ...
  int column;                        // where the entries start, in colour 3
  Position park;                     // where the clock wait parks the cursor
  std::vector<MenuChoice> choices;   // compared in this order
  MessageLine* notices = nullptr;    // where an Outcome's notice is told
  bool noticeGoesAtNextKey = true;
};

// Draws the menu and waits with the clock; a key runs the entry it chooses,
// and the entry's Outcome says what then. A key that chooses no entry (or one
// not available now) is ignored; ESC without an entry of its own leaves. The
// first notice, if any, is told once the menu is drawn.
void runMenu(Terminal& term, const Clock& clock, const MenuScreen& menu, std::string firstNotice = {});

// A list screen that remembers its choice: each pass draws the screen (which
// may rebuild the items and move `remembered`), writes the items and
// highlights the remembered one; ESC leaves; F1 remembers the highlighted
// item and hands it to `choose`; any other key that is not a cursor move goes
// to `other` with the highlighted item. A handler's Next says what then.
struct ChoiceList {
  SelectionList list;
  const GridMoves& moves;
  int remembered = 1;
  MessageLine* message = nullptr;  // goes at the first key, a cursor move included
};
struct ChoiceHandlers {
  // Draws everything around the items; false when the screen cannot be drawn and leaves.
  std::function<bool()> draw;
  std::function<Next(int item)> choose;
  std::function<Next(const KeyCode& key, int item)> other = {};
};
void runList(Terminal& term, const Clock& clock, ChoiceList& choices, const ChoiceHandlers& handlers);

// Asks until an answer is taken: ask() puts up the question and reads the
// line (nullopt when the teacher leaves); take() gives the value for a line,
// or nullopt to refuse it, and the refusal is told on the hint's row until
// the next answer is typed.
template <typename T>
std::optional<T> askUntilTaken(Terminal& term, MessageLine& hint, std::string_view refusal,
                               const std::function<std::optional<std::string>()>& ask,
                               const std::function<std::optional<T>(const std::string&)>& take) {
  for (;;) {
    std::optional<std::string> line = ask();
    hint.keyPressed(term);
    if (!line) return std::nullopt;
    if (std::optional<T> taken = take(*line)) return taken;
    hint.show(term, refusal);
  }
}

// The clock wait of a page that only ESC leaves; other keys are ignored.
void waitForEsc(Terminal& term, const Clock& clock, std::optional<Position> park = std::nullopt);

}  // namespace tw
