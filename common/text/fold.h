// Text folded for comparing names as a teacher reads them: "Ávila" beside
// "Avila", "Çelik" among the C's, "Zoë" among the Z's. Pure text functions,
// over UTF-8, through ICU; no screen or file here.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// The text with its accents taken off the letters (decomposed and stripped of
// combining marks, then Latin letters written in ASCII: "Müller" -> "Muller",
// "Łódź" -> "Lodz", "ß" -> "ss"); letters of other scripts lose their marks and
// stay in their script. ASCII text comes back unchanged, byte for byte; bytes
// that are not UTF-8 come back as U+FFFD.
std::string foldAccents(std::string_view utf8);

// foldAccents with the case folded as well: two names that give the same text
// here are the same name written two ways ("JOSÉ" and "jose").
std::string foldForMatching(std::string_view utf8);

}  // namespace tw
