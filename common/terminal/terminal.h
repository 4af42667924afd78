// The 80 x 25 text screen and the keyboard, as every screen of the programs
// sees them: 1-based rows and columns, colours 0-15 (16 and up blink) on
// backgrounds 0-7, keys as KeyCodes, function keys bound to short texts, and
// line input at the cursor. The drawing and key logic lives here once; the
// real terminal (curses, in terminal.cpp, the only file that includes it) and
// the in-memory one for tests only put cells on a screen and read raw keys.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/text/text.h"

namespace tw {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// A key as the screens see it: one character (its UTF-8 bytes, so a letter
// with an accent is one key of two bytes), or character 0 followed by a scan
// code for keys without a character (cursor keys, an unbound F1).
using KeyCode = std::string;

namespace scan {
constexpr int F1 = 59;  // F2..F10 follow as 60..68
constexpr int Up = 72;
constexpr int Down = 80;
constexpr int Left = 75;
constexpr int Right = 77;
constexpr int Home = 71;
constexpr int End = 79;
constexpr int PageUp = 73;
constexpr int PageDown = 81;
constexpr int Insert = 82;
constexpr int Delete = 83;
}  // namespace scan

constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kEsc = 27;

inline KeyCode extendedKey(int scanCode) { return KeyCode{'\0', static_cast<char>(scanCode)}; }
inline bool isExtended(const KeyCode& key) { return key.size() == 2 && key[0] == '\0'; }
inline bool isExtended(const KeyCode& key, int scanCode) {
  return isExtended(key) && static_cast<unsigned char>(key[1]) == scanCode;
}
// ESC is compared on the first character, as every screen does.
inline bool isEsc(const KeyCode& key) { return !key.empty() && key[0] == kEsc; }
inline bool isChar(const KeyCode& key, char c) { return key.size() == 1 && key[0] == c; }

// A key as the keyboard gives it, before the function-key bindings apply.
struct RawKey {
  enum class Kind { Character, Function, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete };
  Kind kind = Kind::Character;
  int value = 0;  // the character's code (Unicode), or the function key's number

  static RawKey character(char c) { return {Kind::Character, static_cast<unsigned char>(c)}; }
  static RawKey character(char32_t c) { return {Kind::Character, static_cast<int>(c)}; }
  static RawKey function(int n) { return {Kind::Function, n}; }
  static RawKey of(Kind kind) { return {kind, 0}; }
};

// What the programs give a function key to deliver.
struct KeyBindings {
  // Index 1-12: nullopt = unbound (the key delivers 0 and its scan code);
  // otherwise the text it delivers, one character after another.
  std::array<std::optional<std::string>, 13> byKey{};

  // F1 "R", F2 "A", F3 "G", F4 "E", F5 "P", F7 "F", F8 "B" (F5 only where the
  // program uses it); F6 is never bound.
  void bindStandard(bool withF5 = true);
  // The KeyCodes one raw key delivers (a binding like "R\r" gives two).
  std::deque<KeyCode> translate(const RawKey& key) const;
};

enum class Echo { Visible, Hidden };
// What line input takes: printable ASCII (passwords, dates, numbers), or
// every printable character that takes one cell (names, comments).
enum class Accept { Ascii, Text };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Drawing, always in the current colours.
  void setColour(int foreground, int background = 0);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  void clear();  // blanks everywhere, cursor to row 1, column 1
  void moveTo(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }
  // Writes at the cursor and leaves the cursor behind the text. Text past
  // column 80 is cut: a write never wraps and never scrolls.
  void write(std::string_view text);
  // Writes, then moves to column 1 of the next row (rows 24 and 25 are
  // written without the move anyway, so the screen never scrolls).
  void writeLine(std::string_view text);
  void writeAt(int row, int column, std::string_view text) {
    moveTo(row, column);
    write(text);
  }

  // Keys. Waits up to timeoutMs (negative: until a key comes) and gives the
  // next KeyCode, or nullopt when the time ran out.
  std::optional<KeyCode> waitKey(int timeoutMs);
  KeyCode nextKey();  // waits until a key comes
  KeyBindings& bindings() { return bindings_; }
  void bindStandardKeys(bool withF5 = true) { bindings_.bindStandard(withF5); }
  void bindKey(int functionKey, std::optional<std::string> text) { bindings_.byKey.at(functionKey) = std::move(text); }

  // Reads a line at the cursor, ended by Enter, of at most maxBytes bytes of
  // UTF-8 and at most maxCells characters: a key whose character would not
  // fit is not taken. Backspace erases the last character. Visible echo
  // writes in the current colours; hidden echo writes nothing at all. ESC
  // gives nullopt.
  std::optional<std::string> readLine(size_t maxBytes, Echo echo = Echo::Visible, Accept accept = Accept::Ascii,
                                      size_t maxCells = kScreenColumns);

  // The hand-over to another program: what the next program must restore
  // the terminal to when the chain ends (opaque text), and getting the
  // screen out to the terminal before the process is replaced.
  virtual std::string shellState() const { return {}; }
  virtual void prepareForHandOver() {}
  // Gives the terminal back as the shell had it. Safe to call twice.
  virtual void shutdown() {}

 protected:
  // One cell at 1-based row and column. The foreground may be 16 or more (blinking).
  virtual void putCell(int row, int column, char32_t ch, int foreground, int background) = 0;
  // Waits up to timeoutMs (negative: forever) for a raw key.
  virtual std::optional<RawKey> readRawKey(int timeoutMs) = 0;
  virtual void showCursor(bool visible, int row, int column) = 0;

 private:
  int foreground_ = 7;
  int background_ = 0;
  int row_ = 1;
  int column_ = 1;
  KeyBindings bindings_;
  std::deque<KeyCode> pending_;
};

// The real terminal (curses). inheritedShellState is what a hand-over passed
// on (empty when the program was started from the shell).
std::unique_ptr<Terminal> openRealTerminal(const std::string& inheritedShellState);

// The curses colour number for one of ours (0-7, any brightness), and the key
// translation, exposed so that tests can check the mappings without curses.
int cursesColourFor(int colour);
std::optional<RawKey> rawKeyFromCurses(int code, bool isFunctionKey);

}  // namespace tw
