// UTF-8 text in fixed byte widths: whether bytes are well-formed UTF-8, and
// cutting a text to a width without splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// True when every byte belongs to a well-formed UTF-8 character (no overlong
// forms, surrogates or code points past U+10FFFF).
bool isWellFormedUtf8(std::string_view text);

// The longest start of the text that fits in `width` bytes and ends on a whole
// character (the text itself when it fits).
std::string_view cutToWholeCharacters(std::string_view utf8, size_t width);

}  // namespace tw
