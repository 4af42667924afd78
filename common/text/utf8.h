// UTF-8 text in fixed byte widths: reading it a character at a time, whether
// bytes are well-formed UTF-8, and cutting a text to a width without
// splitting a character. A byte that does not begin a well-formed character
// counts as a character of its own (U+FFFD).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

constexpr char32_t kReplacementCharacter = 0xfffd;

// The bytes of the character at text[at]: the whole well-formed UTF-8
// sequence (its code in `code`), or 1 for a byte that does not start one
// (`code` then gets U+FFFD). No overlong forms, surrogates or code points
// past U+10FFFF are well-formed.
size_t characterLength(std::string_view text, size_t at, char32_t& code);
// The bytes of the text's last character (0 for an empty text).
size_t lastCharacterLength(std::string_view text);
// The character a key or a short text is made of, when it is exactly one
// well-formed character.
std::optional<char32_t> onlyCharacter(std::string_view text);
// A character (at most U+10FFFF, no surrogate) as UTF-8.
std::string utf8Of(char32_t code);

// True when every byte belongs to a well-formed UTF-8 character.
bool isWellFormedUtf8(std::string_view text);

// The longest start of the text that fits in `width` bytes and ends on a whole
// character (the text itself when it fits).
std::string_view cutToWholeCharacters(std::string_view utf8, size_t width);

}  // namespace tw
