/*
 * Decodes UTF-8 through ICU's macros; lastCharacterLength and cutToWholeCharacters advance by
 * characterLength, which returns at least 1, so damaged bytes cannot stall their loops.
 */
#include "common/text/utf8.h"

#include <unicode/utf8.h>

namespace tw {

size_t characterLength(std::string_view text, size_t at, char32_t& code) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t next = static_cast<int32_t>(at);
  UChar32 c;
  // U8_NEXT reads its first byte without a bounds check, so `at` must be below text.size().
  U8_NEXT(bytes, next, static_cast<int32_t>(text.size()), c);
  if (c < 0) {
    // Every byte of a sequence that is not whole stands alone.
    code = kReplacementCharacter;
    // For E2 82 41, `next` has moved by 2; returning 1 lets 82 be read on its own.
    return 1;
  }
  code = static_cast<char32_t>(c);
  return static_cast<size_t>(next) - at;
}

size_t lastCharacterLength(std::string_view text) {
  size_t at = 0, last = 0;
  char32_t code;
  while (at < text.size()) {
    last = characterLength(text, at, code);
    at += last;
  }
  return last;
}

std::optional<char32_t> onlyCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  char32_t code;
  const size_t length = characterLength(text, 0, code);
  // A lone byte that is not UTF-8 reads as U+FFFD, but is no character.
  if (length != text.size() || (length == 1 && code >= 0x80)) return std::nullopt;
  // A real U+FFFD gets here, being three bytes long.
  return code;
}

std::string utf8Of(char32_t code) {
  uint8_t bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  // Checks neither the code nor the space; U8_MAX_LENGTH bytes hold any valid code.
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(code));
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

bool isWellFormedUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string_view cutToWholeCharacters(std::string_view utf8, size_t width) {
  if (utf8.size() <= width) return utf8;
  size_t at = 0;
  char32_t code;
  // Needs no end test: the text is longer than width, so some character must cross it.
  for (;;) {
    const size_t length = characterLength(utf8, at, code);
    if (at + length > width) return utf8.substr(0, at);
    at += length;
  }
}

}  // namespace tw
