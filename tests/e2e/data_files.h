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
