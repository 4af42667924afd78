/*
 * Runs menus and lists as two nested loops: the outer one draws the screen in full, the inner one
 * takes keys while the handlers answer Stay. Redraw ends the inner loop and so draws again, while
 * Leave returns to the caller. A pending notice and the remembered choice outlive a redraw.
 */
#include "common/screens/screen_flow.h"

namespace tw {

namespace {

bool chooses(const MenuChoice& choice, const KeyCode& key) {
  return choice.key == kEsc ? isEsc(key) : isChar(key, choice.key);
}

void drawEntries(Terminal& term, const MenuScreen& menu) {
  std::vector<MenuEntry> entries;
  for (const MenuChoice& choice : menu.choices) {
    entries.push_back({choice.row, choice.keyName, choice.label, choice.note ? choice.note() : std::string_view{}});
  }
  drawMenu(term, menu.column, entries);
}

}  // namespace

void runMenu(Terminal& term, const Clock& clock, const MenuScreen& menu, std::string firstNotice) {
  std::string notice = std::move(firstNotice);
  auto tell = [&] {
    if (!notice.empty() && menu.notices) menu.notices->show(term, notice);
    notice.clear();
  };
  for (;;) {
    menu.drawScreen();
    drawEntries(term, menu);
    tell();
    for (Next next = Next::Stay; next == Next::Stay;) {
      KeyCode key = clockWait(term, clock, menu.park);
      if (menu.notices && menu.noticeGoesAtNextKey) menu.notices->keyPressed(term);
      const MenuChoice* chosen = nullptr;
      for (const MenuChoice& choice : menu.choices)
        if (chooses(choice, key)) {
          chosen = &choice;
          break;
        }
      // Entries are compared first, so a menu with its own ESC entry runs that action instead of
      // returning here.
      if (!chosen) {
        if (isEsc(key)) return;
        continue;
      }
      if (chosen->available && !chosen->available()) continue;
      Outcome outcome = chosen->action();
      notice = std::move(outcome.notice);
      next = outcome.next;
      if (next == Next::Leave) return;
      // On Redraw the notice is kept until the screen is drawn again, since drawing would wipe it.
      if (next == Next::Stay) tell();
    }
  }
}

void runList(Terminal& term, const Clock& clock, ChoiceList& choices, const ChoiceHandlers& handlers) {
  SelectionList& list = choices.list;
  for (;;) {
    if (!handlers.draw()) return;
    list.selected = list.previous = choices.remembered;
    list.writeAll(term);
    for (Next next = Next::Stay; next == Next::Stay;) {
      Selection step = selectionStep(term, clock, list, choices.moves, choices.message);
      if (step.kind == Selection::Kind::Escape) return;
      if (step.kind == Selection::Kind::Choose) {
        // Only F1 updates this, so a Redraw asked for by `other` goes back to the last remembered
        // item, not the highlighted one, unless a handler moves it.
        choices.remembered = list.selected;
        next = handlers.choose(list.selected);
      } else if (handlers.other) {
        next = handlers.other(step.key, list.selected);
      }
      if (next == Next::Leave) return;
    }
  }
}

void waitForEsc(Terminal& term, const Clock& clock, std::optional<Position> park) {
  while (!isEsc(clockWait(term, clock, park))) {
  }
}

}  // namespace tw
