/*
 * Converts between free-length text and blank-filled fields; blanks that ended the original text
 * are lost on the way back.
 */
#include "common/text.h"

namespace tw {

std::string fitToWidth(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string withoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace tw
