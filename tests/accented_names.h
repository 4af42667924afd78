// Names a class in most of the world brings on the first day, as a teacher
// types them into the student form and as the roster then holds them, with
// the order the lists show them in.
#pragma once

#include <string>
#include <vector>

namespace tw::test {

struct TypedName {
  std::string typed;   // after a Backspace on the name's field, as UTF-8 keys
  std::string stored;  // the name field's text, before its blanks
};

inline const std::vector<TypedName> kTypedNames = {
    {"m\u00fcller, J\u00fcrgen", "M\u00fcller, J\u00fcrgen"},
    {"Ruiz, Jos\u00e9", "Ruiz, Jos\u00e9"},
    {"zo\u00eb", "Zo\u00eb"},
    {"nguy\u1ec5n Th\u1ecb", "Nguy\u1ec5n Th\u1ecb"},
    {"\u00e1vila, Bo", "\u00c1vila, Bo"},
    {"\u00e7elik, Cem", "\u00c7elik, Cem"},
    // 40 bytes with five accented letters: the whole field.
    {"Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9nice Ann",
     "Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9nice Ann"},
    // The last letter would take bytes 40 and 41: it is not taken.
    {"Montgomery-Fitzgeralds, Annabelle Desir\u00e9", "Montgomery-Fitzgeralds, Annabelle Desir"},
    // A character two cells wide is not taken.
    {"li\u4e2du, Wei", "Liu, Wei"},
    {"Avila, Al", "Avila, Al"},
    {"Baker, Al", "Baker, Al"},
    {"Cole, Di", "Cole, Di"},
    {"Muller, Al", "Muller, Al"},
    {"Zorn, Al", "Zorn, Al"},
};

// The stored names in the order every student list shows them: accented
// letters among their base letters.
inline const std::vector<std::string> kNamesInListOrder = {
    "Avila, Al",
    "\u00c1vila, Bo",
    "Baker, Al",
    "\u00c7elik, Cem",
    "Cole, Di",
    "Lef\u00e8vre-Dubois, \u00c9lo\u00efse-B\u00e9r\u00e9nice Ann",
    "Liu, Wei",
    "Montgomery-Fitzgeralds, Annabelle Desir",
    "Muller, Al",
    "M\u00fcller, J\u00fcrgen",
    "Nguy\u1ec5n Th\u1ecb",
    "Ruiz, Jos\u00e9",
    "Zo\u00eb",
    "Zorn, Al",
};

}  // namespace tw::test
