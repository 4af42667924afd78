// Data files for the end-to-end tests, built byte by byte from their layouts
// (not through the programs' own modules, so the tests check those too).
#pragma once

#include <string>
#include <vector>

namespace tw::e2e {

// The environment of a program started inside a hand-over chain.
inline const std::vector<std::string> kHandedOver = {"TALLYWICK_HANDOVER=tty:"};

inline std::string padded(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// A roster of 36 slots of 193 bytes: the given names in slots 1, 2, ... and
// the rest empty ("Student", the slot number with a blank for its sign).
inline std::string rosterFile(const std::vector<std::string>& names = {}) {
  std::string bytes;
  for (size_t slot = 1; slot <= 36; ++slot) {
    std::string name = slot <= names.size() ? names[slot - 1] : "Student  " + std::to_string(slot);
    bytes += padded(name, 193);
  }
  return bytes;
}

// "grades.idx" as a reset leaves it, but for the name of category 1: 40
// records of 38 bytes (category name, subcategory name, first item record as
// a blank and the digits), category c's subcategory s owning the 150 items
// from record 150 x (4 (c - 1) + s - 1) + 1.
inline std::string gradeIndexFile(const std::string& firstCategory = "Category One") {
  const char* categories[] = {"Category One", "Category Two",   "Category Three", "Category Four", "Category Five",
                              "Category Six", "Category Seven", "Category Eight", "Category Nine", "Category Ten"};
  const char* subcategories[] = {"Homework", "Projects", "Tests", "Miscellaneous"};
  std::string bytes;
  for (int r = 1; r <= 40; ++r) {
    std::string category = r <= 4 ? firstCategory : categories[(r - 1) / 4];
    bytes += padded(category, 15) + padded(subcategories[(r - 1) % 4], 15) +
             padded(" " + std::to_string(150 * (r - 1) + 1), 8);
  }
  return bytes;
}

// One item record of "grades.dat" as a reset leaves it: 271 bytes, undated,
// 36 empty grade slots, a blank comment and weight 1.
inline std::string undatedItem() {
  std::string item = "XX/XX/XX";
  for (int slot = 1; slot <= 36; ++slot) item += "-----";
  return item + std::string(80, ' ') + "1  ";
}

// "grades.dat" as a reset leaves it: 6000 undated items.
inline std::string gradeItemFile() {
  std::string bytes;
  for (int n = 1; n <= 6000; ++n) bytes += undatedItem();
  return bytes;
}

// The setup file of an older install: five strings, each character stored
// ten below its code, each string ended by the byte 1; the password as typed.
inline std::string setupFileHolding(const std::string& password) {
  std::string bytes;
  for (const std::string& text : {std::string("LPT1"), std::string(), password, std::string(), std::string()}) {
    for (char c : text) bytes.push_back(static_cast<char>(c - 10));
    bytes.push_back('\x01');
  }
  return bytes;
}

}  // namespace tw::e2e
