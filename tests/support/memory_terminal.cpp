/*
 * Keys queue up in script_ and leave it from the front as the screen waits for them, while drawing
 * lands in cells_, which the reading methods look at afterwards. A test therefore scripts first,
 * runs the screen, then inspects. Rows and columns are 1-based everywhere except in the index into
 * cells_, which is stored row by row.
 */
#include "tests/support/memory_terminal.h"

#include <stdexcept>

namespace tw::test {

MemoryTerminal::MemoryTerminal() : cells_(kScreenRows * kScreenColumns) {}

MemoryTerminal& MemoryTerminal::press(RawKey key) {
  script_.push_back({false, key});
  return *this;
}

MemoryTerminal& MemoryTerminal::press(std::initializer_list<RawKey> keys) {
  for (const RawKey& key : keys) press(key);
  return *this;
}

MemoryTerminal& MemoryTerminal::type(std::string_view text) {
  // A keyboard sends a character past ASCII as its UTF-8 bytes, and the
  // terminal reads them as one key; a byte that is not UTF-8 is a key of its own.
  for (size_t at = 0; at < text.size();) {
    char32_t code;
    size_t length = characterLength(text, at, code);
    // Length 1 covers both ASCII and a stray byte, so the byte itself is passed; a two-byte
    // character queues one key from its decoded code.
    press(length == 1 ? RawKey::character(text[at]) : RawKey::character(code));
    at += length;
  }
  return *this;
}

MemoryTerminal& MemoryTerminal::timeout() {
  script_.push_back({true, {}});
  return *this;
}

const Cell& MemoryTerminal::cell(int row, int column) const {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
    throw std::out_of_range("cell outside the screen");
  // Row 2, column 5 is index 1 * 80 + 4 = 84.
  return cells_[static_cast<size_t>((row - 1) * kScreenColumns + (column - 1))];
}

std::string MemoryTerminal::text(int row, int column, int length) const {
  std::string out;
  // The end is inclusive and cut at the right edge: column 78 with length 5 gives min(80, 82) =
  // 80, so three characters. Length 0 ends before it starts and gives an empty string.
  int last = length < 0 ? kScreenColumns : std::min(kScreenColumns, column + length - 1);
  for (int c = column; c <= last; ++c) out += utf8Of(cell(row, c).ch);
  return out;
}

std::string MemoryTerminal::line(int row) const {
  std::string out = text(row);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool MemoryTerminal::shows(int row, int column, std::string_view expected, int foreground, int background) const {
  std::u32string chars = screenCharacters(expected);
  for (size_t i = 0; i < chars.size(); ++i) {
    int c = column + static_cast<int>(i);
    // Text running past the right edge counts as a mismatch; without this, cell() would throw.
    if (c > kScreenColumns) return false;
    const Cell& at = cell(row, c);
    // Foreground carries blink as 16 and up, split as putCell() stores it: 23 is colour 7,
    // blinking.
    if (at.ch != chars[i] || at.foreground != (foreground & 15) || at.blink != (foreground >= 16) ||
        at.background != background)
      return false;
  }
  return true;
}

std::string MemoryTerminal::dump() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + text(r) + "|\n";
  }
  return out;
}

void MemoryTerminal::putCell(int row, int column, char32_t ch, int foreground, int background) {
  Cell& at = cells_[static_cast<size_t>((row - 1) * kScreenColumns + (column - 1))];
  at.ch = ch;
  at.foreground = foreground & 15;
  at.background = background & 7;
  at.blink = foreground >= 16;
}

std::optional<RawKey> MemoryTerminal::readRawKey(int timeoutMs) {
  ++waits_;
  if (script_.empty()) {
    // Must come before the throw, because unwinding undoes the screen's scoped bindings.
    idleBindings_ = bindings();
    throw KeysExhausted{};
  }
  Scripted next = script_.front();
  script_.pop_front();
  if (next.isTimeout) {
    // The timeout entry is already popped, so the recursion moves on to the next one and ends at a
    // key or at KeysExhausted.
    if (timeoutMs < 0) return readRawKey(timeoutMs);  // a wait without a clock does not tick
    return std::nullopt;
  }
  return next.key;
}

void MemoryTerminal::showCursor(bool visible, int, int) { cursorVisible_ = visible; }

}  // namespace tw::test
