/*
 * Checks the conversions between text and numbers in both directions against fixed tables of
 * inputs and results. Two of the functions read a number from the start of a text, as a double or
 * as a whole number, and the third writes one. No state is shared, so the tests can run in any
 * order.
 */
#include "common/text/numeric.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2, and
// "1e5" gives 1 because exponents are not read.
TEST(NumericValue, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {" 151", 151}, {"85   ", 85},    {"92.5", 92.5}, {"1  ", 1},    {"abc", 0},      {"", 0},
      {"     ", 0},  {"-----", 0},     {"-7", -7},     {"+7", 7},     {" -2.5", -2.5}, {".5", 0.5},
      {"5.", 5},     {"100.5", 100.5}, {"1.2.3", 1.2}, {"12ab", 12},  {"8 5", 8},      {"1e5", 1},
      {"- 5", 0},    {".", 0},         {"-", 0},       {"00042", 42}, {"X5", 0},       {" 5851   ", 5851},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

// Short numbers are read by a quicker way than long ones; both must give the
// nearest double, exactly as the compiler reads the same literal.
TEST(NumericValue, DecimalsReadToTheNearestDouble) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"0.1", 0.1},
      {"85.55", 85.55},
      {"-0.3", -0.3},
      {"123456789012345", 123456789012345.0},
      {"1234567890.12345", 1234567890.12345},
      {"0.000000000000001", 0.000000000000001},
      {"1234567890123456789", 1234567890123456789.0},
      {"3.14159265358979323846", 3.14159265358979323846},
      {"0000000000000000007.25", 7.25},
  };
  // Exact equality on purpose: EXPECT_DOUBLE_EQ would let a last-digit rounding error pass.
  for (const Case& c : cases) EXPECT_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericValue, WholeNumbersForRecordNumbersStayInRange) {
  EXPECT_EQ(wholeNumericValue(" 151    "), 151);
  EXPECT_EQ(wholeNumericValue("9.9"), 9);
  EXPECT_EQ(wholeNumericValue("-3.7"), -3);
  // Too large for the result, so it gives 0, not the nearest limit.
  EXPECT_EQ(wholeNumericValue("99999999999999999999"), 0);
}

TEST(NumericValue, NumbersAreWrittenWithABlankForTheSign) {
  EXPECT_EQ(numberText(1), " 1");
  EXPECT_EQ(numberText(5851), " 5851");
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ(numberText(-3), "-3");
}

}  // namespace
}  // namespace tw
