// Numbers kept in the data files as decimal text: reading a text's numeric
// value, and writing a whole number the way the files hold it.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// The value of the number a text begins with: leading blanks are skipped,
// then an optional sign, digits and at most one decimal point are read up to
// the first character that cannot continue the number. There are no
// exponents; a text that does not begin with a number is 0.
//   " 151" -> 151, "85   " -> 85, "92.5" -> 92.5, "1  " -> 1, "abc" -> 0
double numericValue(std::string_view text);

// The numeric value cut to a whole number (towards zero); 0 for a value that
// does not fit an int, so a damaged field never gives a huge number.
int wholeNumericValue(std::string_view text);

// A whole number as the data files hold it: a blank in place of the sign of a
// number that is not negative, then the digits (1 -> " 1", -3 -> "-3").
std::string numberText(long long n);

}  // namespace tw
