#include "common/text/text.h"

#include <unicode/uchar.h>

namespace tw {

std::string fitToWidth(std::string_view text, size_t width) {
  std::string out(cutToWholeCharacters(text, width));
  out.resize(width, ' ');
  return out;
}

std::string withoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool isOneCellCharacter(char32_t code) {
  if (code < 0x80) return code >= 0x20 && code != 0x7f;
  if (code > 0x10ffff) return false;
  const UChar32 c = static_cast<UChar32>(code);
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR: return false;
    default: break;
  }
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return false;
  // Emoji that terminals draw two cells wide, and what draws nothing at all
  // (fillers, the vowels and final consonants that join a Hangul syllable).
  if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)) return false;
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return false;
  const int hangul = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
  return hangul != U_HST_VOWEL_JAMO && hangul != U_HST_TRAILING_JAMO;
}

std::u32string screenCharacters(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t code;
    size_t length = characterLength(text, at, code);
    // A byte that is not UTF-8 is a blank of its own (code is U+FFFD then,
    // but only for a well-formed sequence is it the character itself).
    bool wellFormed = length > 1 || code < 0x80;
    out.push_back(wellFormed && isOneCellCharacter(code) ? code : U' ');
    at += length;
  }
  return out;
}

size_t cellCount(std::string_view text) {
  size_t cells = 0;
  char32_t code;
  for (size_t at = 0; at < text.size(); ++cells) at += characterLength(text, at, code);
  return cells;
}

std::string_view firstCells(std::string_view text, size_t cells) {
  size_t at = 0;
  char32_t code;
  for (size_t taken = 0; at < text.size() && taken < cells; ++taken) at += characterLength(text, at, code);
  return text.substr(0, at);
}

std::string withCapitalFirstLetter(std::string_view text) {
  if (text.empty()) return std::string(text);
  char32_t code;
  const size_t length = characterLength(text, 0, code);
  if (length == 1 && code >= 0x80) return std::string(text);  // not a character
  const UChar32 c = static_cast<UChar32>(code);
  if (!u_islower(c)) return std::string(text);
  // The title form: the capital a word begins with (for "ǆ" that is "ǅ").
  const char32_t capital = static_cast<char32_t>(u_totitle(c));
  if (capital == code || !isOneCellCharacter(capital)) return std::string(text);
  return utf8Of(capital) + std::string(text.substr(length));
}

std::string printedText(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    char32_t code;
    size_t length = characterLength(text, at, code);
    int8_t type = u_charType(static_cast<UChar32>(code));
    bool shown = code != kReplacementCharacter && type != U_CONTROL_CHAR && type != U_FORMAT_CHAR &&
                 type != U_UNASSIGNED && type != U_SURROGATE && type != U_LINE_SEPARATOR &&
                 type != U_PARAGRAPH_SEPARATOR;
    if (shown)
      out.append(text.substr(at, length));
    else
      out += ' ';
    at += length;
  }
  return withoutTrailingBlanks(out);
}

}  // namespace tw
