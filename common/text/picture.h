// Numbers written through fixed pictures: "#" a digit position, "." the
// decimal point, "," a thousands comma. Right-aligned, blank-filled on the
// left, rounded to the picture's decimals ("##" shows 5 as " 5", "###.#"
// shows 92.45 as " 92.5", "##,###" shows 1234 as " 1,234"), the value taken
// to seven significant digits first (the precision of the single-precision
// averages). A number too wide for its picture is shown in full behind a
// "%", as the old pictures did, so it is never silently cut.
#pragma once

#include <string>
#include <string_view>

namespace tw {

std::string formatPicture(double value, std::string_view picture);

// The value rounded as the pictures round it (halves away from zero) to the
// given decimals, written plainly: no padding, no commas, a point only when
// there are decimals (87.5 with 2 decimals is "87.50", 6.25 with 1 is "6.3").
std::string plainDecimal(double value, int decimals);

}  // namespace tw
