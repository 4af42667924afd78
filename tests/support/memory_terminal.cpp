/*
 * Keeps a screen as a grid of cells and answers key waits from a queue, so that a screen can run
 * without a real terminal. The script is filled by press(), type() and timeout() before the run;
 * readRawKey() takes entries from its front, and putCell() stores what is drawn. Afterwards
 * text(), shows() and dump() read the same cells back, by rows and columns counted from 1.
 */
#include "tests/support/memory_terminal.h"

#include <stdexcept>

namespace tw::test {

namespace {
// Code points from 0x800 up take three bytes, which covers values to 0xFFFF: U+2500 becomes E2 94
// 80.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xe0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3f)));
  }
}
}  // namespace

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
  for (char c : text) press(RawKey::character(c));
  return *this;
}

MemoryTerminal& MemoryTerminal::timeout() {
  script_.push_back({true, {}});
  return *this;
}

const Cell& MemoryTerminal::cell(int row, int column) const {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
    throw std::out_of_range("cell outside the screen");
  // Rows lie one after another from index 0: row 2, column 1 is cell 80.
  return cells_[static_cast<size_t>((row - 1) * kScreenColumns + (column - 1))];
}

std::string MemoryTerminal::text(int row, int column, int length) const {
  std::string out;
  int last = length < 0 ? kScreenColumns : std::min(kScreenColumns, column + length - 1);
  for (int c = column; c <= last; ++c) appendUtf8(out, cell(row, c).ch);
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
    if (c > kScreenColumns) return false;
    const Cell& at = cell(row, c);
    // A foreground of 16 or more means blinking, with the colour in the low four bits: 20 is
    // colour 4, blinking, as putCell() stores it.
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
    idleBindings_ = bindings();
    throw KeysExhausted{};
  }
  Scripted next = script_.front();
  script_.pop_front();
  if (next.isTimeout) {
    // The timeout entry is already off the queue, so calling again moves on to the next one;
    // waits_ goes up once more for each entry skipped.
    if (timeoutMs < 0) return readRawKey(timeoutMs);  // a wait without a clock does not tick
    return std::nullopt;
  }
  return next.key;
}

void MemoryTerminal::showCursor(bool visible, int, int) { cursorVisible_ = visible; }

}  // namespace tw::test
