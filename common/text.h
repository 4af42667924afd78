// Fixed-width texts as the record fields and the screens hold them.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// Cuts the text to the width, or fills it with blanks on the right.
std::string fitToWidth(std::string_view text, size_t width);
// The text with its trailing blanks dropped.
std::string withoutTrailingBlanks(std::string_view text);
// True when the text begins with the prefix (exactly, case-sensitive).
inline bool beginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace tw
