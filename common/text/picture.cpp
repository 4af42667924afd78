#include "common/text/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tw {

std::string plainDecimal(double value, int decimals) {
  // The grade figures are single-precision totals, good to seven significant
  // digits: a value is taken at that precision before it is rounded to the
  // picture, so an average of 92.45 held as 92.4499969 shows as 92.5. Every
  // picture holds fewer digits than that; larger numbers are kept whole.
  double decimal = value;
  if (std::isfinite(value) && std::fabs(value) < 1e7) {
    char significant[64];
    std::snprintf(significant, sizeof significant, "%.7g", value);
    decimal = std::strtod(significant, nullptr);
  }
  // Halves round away from zero (0.5 shows as 1 through "##").
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(decimal * scale * (1 + 1e-12)) / scale;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, rounded);
  std::string number = digits;
  if (number == "-0" || number.rfind("-0.", 0) == 0) {
    // A negative that rounds to zero shows as zero.
    bool allZero = number.find_first_not_of("-0.") == std::string::npos;
    if (allZero) number.erase(0, 1);
  }
  return number;
}

std::string formatPicture(double value, std::string_view picture) {
  size_t point = picture.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  bool commas = picture.find(',') != std::string_view::npos;

  std::string number = plainDecimal(value, decimals);
  if (commas) {
    size_t start = !number.empty() && number[0] == '-' ? 1 : 0;
    size_t end = number.find('.');
    if (end == std::string::npos) end = number.size();
    std::string grouped(number, 0, start);
    for (size_t i = start; i < end; ++i) {
      if (i > start && (end - i) % 3 == 0) grouped.push_back(',');
      grouped.push_back(number[i]);
    }
    grouped.append(number, end, std::string::npos);
    number = grouped;
  }
  std::string shown;
  if (number.size() > picture.size())
    shown.push_back('%');
  else
    shown.assign(picture.size() - number.size(), ' ');
  shown.append(number);
  return shown;
}

}  // namespace tw
