// "setup.kel": five short strings, the third of which guards a fresh start of
// kelo. Each string is stored one byte per character, the character's code
// lowered by a fixed shift, and ended by the separator byte 1.
//
// String 3 holds a yescrypt hash of the access password. A string 3 that is
// not a hash is a password that an older file kept as it was typed; it is
// still accepted, and replaced by its hash after the next correct login.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/records/record_file.h"

namespace tw {

constexpr const char* kSetupFile = "setup.kel";
constexpr int kSetupStrings = 5;
constexpr char kSetupSeparator = 1;
// A stored byte is the character's code minus this.
constexpr int kSetupShift = 10;

// The lengths an access password may have when it is chosen.
constexpr size_t kShortestPassword = 4;
constexpr size_t kLongestPassword = 10;

struct SetupFile {
  std::array<std::string, kSetupStrings> strings;  // strings[0] is setup string 1

  // Setup string 3: the access password's hash (or, in an older file, the password).
  std::string& accessPassword() { return strings[2]; }
  const std::string& accessPassword() const { return strings[2]; }

  bool operator==(const SetupFile&) const = default;
};

// The file's bytes: each string shifted, each followed by the separator.
std::string encodeSetup(const SetupFile& setup);
// The five strings, or nullopt when the bytes hold fewer than five
// separators. Bytes after the fifth separator are never looked at.
std::optional<SetupFile> decodeSetup(std::string_view bytes);

enum class SetupLoad { Loaded, Missing, Unreadable };
struct LoadedSetup {
  SetupLoad outcome = SetupLoad::Missing;
  SetupFile setup;  // five empty strings unless Loaded
  IoError error;    // what went wrong when Unreadable
};
// Missing: there is no file. Unreadable: it cannot be read, is no regular
// file, or holds fewer than five separators (damaged).
LoadedSetup loadSetupFile(FileSystem& fs);

// Replaces the file whole: a crash leaves the old file or the new one, never
// half of one. The screen that saves says so first.
IoResult saveSetupFile(FileSystem& fs, const SetupFile& setup);

// A length of 4 to 10, printable characters only.
bool isAcceptablePassword(std::string_view password);

// A new yescrypt hash ("$y$...") of the password; nullopt when none could be made.
std::optional<std::string> hashPassword(std::string_view password);
// True when the stored string 3 is a hash rather than an older plain password.
bool isPasswordHash(std::string_view stored);
// Whether the typed text is the password that string 3 stands for: hashed and
// compared with the hash, or (an older file) compared as it is, whole and
// case-sensitively. Both compares take the same time wherever they differ.
bool passwordMatches(std::string_view stored, std::string_view typed);

}  // namespace tw
