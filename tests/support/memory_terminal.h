// The in-memory terminal: a 25 x 80 grid of cells fed by a scripted list of
// keys. When a screen waits for a key and the script is used up, the wait
// throws KeysExhausted, so a test types its keys, runs the screen, and then
// looks at the cells the screen left.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/terminal/terminal.h"

namespace tw::test {

struct KeysExhausted {};

struct Cell {
  char32_t ch = U' ';
  int foreground = 7;  // 0-15
  int background = 0;  // 0-7
  bool blink = false;
};

class MemoryTerminal final : public Terminal {
 public:
  MemoryTerminal();

  // The script. A timeout entry makes one wait end with no key (a tick of the clock).
  MemoryTerminal& press(RawKey key);
  MemoryTerminal& press(std::initializer_list<RawKey> keys);
  MemoryTerminal& type(std::string_view text);  // each character (UTF-8) a key; "\r" is Enter
  // Keys by name, as a teacher presses them, one after another between
  // blanks: "F1".."F12", "Up", "Down", "Left", "Right", "Home", "End",
  // "PageUp", "PageDown", "Insert", "Delete", "Enter", "Esc", "BSpace", or
  // one character typed ("R", "x"). keys("F4 Right F1") is function(4),
  // right(), function(1).
  MemoryTerminal& keys(std::string_view script);
  MemoryTerminal& function(int n) { return press(RawKey::function(n)); }
  MemoryTerminal& up() { return press(RawKey::of(RawKey::Kind::Up)); }
  MemoryTerminal& down() { return press(RawKey::of(RawKey::Kind::Down)); }
  MemoryTerminal& left() { return press(RawKey::of(RawKey::Kind::Left)); }
  MemoryTerminal& right() { return press(RawKey::of(RawKey::Kind::Right)); }
  MemoryTerminal& enter() { return type("\r"); }
  MemoryTerminal& esc() { return type("\x1b"); }
  MemoryTerminal& backspace() { return type("\b"); }
  MemoryTerminal& timeout();
  size_t keysLeft() const { return script_.size(); }

  // What the screen shows (1-based rows and columns).
  const Cell& cell(int row, int column) const;
  // The characters of a row from a column on (the rest of the row when length < 0).
  std::string text(int row, int column = 1, int length = -1) const;
  // The row without its trailing blanks.
  std::string line(int row) const;
  // True when the cells from column on show exactly this text in these colours.
  bool shows(int row, int column, std::string_view text, int foreground, int background = 0) const;
  // The whole screen as 25 lines of text, for failure messages.
  std::string dump() const;
  bool cursorVisible() const { return cursorVisible_; }
  // The function-key bindings in force when the screen waited for a key the
  // script did not have (a screen's scoped bindings are undone as the run ends).
  const KeyBindings& bindingsWhenIdle() const { return idleBindings_; }
  int waits() const { return waits_; }

 protected:
  void putCell(int row, int column, char32_t ch, int foreground, int background) override;
  std::optional<RawKey> readRawKey(int timeoutMs) override;
  void showCursor(bool visible, int row, int column) override;

 private:
  struct Scripted {
    bool isTimeout = false;
    RawKey key;
  };
  std::vector<Cell> cells_;
  std::deque<Scripted> script_;
  bool cursorVisible_ = false;
  int waits_ = 0;
  KeyBindings idleBindings_;
};

// Runs a screen until it ends or waits for a key that the script does not
// have. Gives true when the screen ended on its own.
template <typename Body>
bool runUntilIdle(Body&& body) {
  try {
    body();
    return true;
  } catch (const KeysExhausted&) {
    return false;
  }
}

}  // namespace tw::test
