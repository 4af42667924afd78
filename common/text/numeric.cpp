#include "common/text/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tw {

double numericValue(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size()) return 0;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
  }
  // Take the longest run of digits with at most one point.
  const size_t start = at;
  unsigned long long mantissa = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    unsigned digit = static_cast<unsigned char>(text[at]) - static_cast<unsigned>('0');
    if (digit < 10) {
      mantissa = mantissa * 10 + digit;  // only used while it cannot have overflowed
      ++digits;
      decimals += point ? 1 : 0;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  // The reports read every grade slot of the book: a short number (every
  // field of the files is one) is its digits over a power of ten, both exact
  // in a double, so the one rounding of the division gives the same value as
  // the full conversion below.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (digits <= 15) {
    double value = static_cast<double>(mantissa);
    if (decimals > 0) value /= kPowersOfTen[decimals];
    return negative ? -value : value;
  }
  std::string number(text.substr(start, at - start));
  if (number.front() == '.') number.insert(0, "0");
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  return negative ? -value : value;
}

int wholeNumericValue(std::string_view text) {
  double value = std::trunc(numericValue(text));
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(value);
}

std::string numberText(long long n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace tw
