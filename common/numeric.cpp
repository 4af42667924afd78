/*
 * Reads numbers leniently, stopping at the first character that does not fit: "-12.5kg" gives
 * -12.5, or -12 as a whole number.
 */
#include "common/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tw {

double numericValue(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
  }
  // Take the longest run of digits with at most one point.
  std::string number;
  bool point = false;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  // Without a digit, as in "." or "-", the value is 0.
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  if (number.front() == '.') number.insert(0, "0");
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  return negative ? -value : value;
}

int wholeNumericValue(std::string_view text) {
  double value = std::trunc(numericValue(text));
  // Casting a double outside the range of int is undefined, so 3000000000 gives 0 instead.
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(value);
}

// The space stands where a minus would, so 5 and -5 both take two characters.
std::string numberText(long long n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace tw
