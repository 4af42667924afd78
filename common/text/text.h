// Fixed-width texts as the record fields and the screens hold them. Text is
// UTF-8: a field keeps its width in bytes and is cut only between whole
// characters; the screen measures it in cells, one per character. A byte that
// is not part of a well-formed character counts as a character of its own and
// shows as a blank, so damaged text never shows half a character.
#pragma once

#include <string>
#include <string_view>

#include "common/text/utf8.h"

namespace tw {

// Cuts the text to the width in bytes at the last whole character that fits,
// then fills it with blanks on the right to the width.
std::string fitToWidth(std::string_view text, size_t width);
// The text with its trailing blanks dropped.
std::string withoutTrailingBlanks(std::string_view text);
// True when the text begins with the prefix (exactly, case-sensitive).
inline bool beginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True for a printable character that takes exactly one terminal cell:
// letters, digits, marks of punctuation and symbols of any script, the blank.
// Controls, combining marks, zero-width and format characters, wide (East
// Asian, emoji) characters, private use and unassigned codes are not.
bool isOneCellCharacter(char32_t code);
// What each cell of the text shows: one per character, a blank for a byte
// that is not UTF-8 and for a character that does not take one cell.
std::u32string screenCharacters(std::string_view text);
// The cells the text takes on the screen.
size_t cellCount(std::string_view text);
// The start of the text that takes at most `cells` cells.
std::string_view firstCells(std::string_view text, size_t cells);

// The text with a small first letter raised to its capital ("smith" ->
// "Smith", "émile" -> "Émile"); any other text unchanged.
std::string withCapitalFirstLetter(std::string_view text);

// A text from a data file as the printed reports give it: each byte that is
// not part of a well-formed character, each control and format character,
// U+FFFD, unassigned codes and the line and paragraph separators a blank
// (nothing that would break a line or steer the layout), trailing blanks
// dropped.
std::string printedText(std::string_view text);

}  // namespace tw
