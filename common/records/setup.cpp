#include "common/records/setup.h"

#include <crypt.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tw {

namespace {

char lowered(char c) { return static_cast<char>(static_cast<unsigned char>(c) - kSetupShift); }
char raised(char c) { return static_cast<char>(static_cast<unsigned char>(c) + kSetupShift); }

constexpr const char* kHashPrefix = "$y$";

// Equal or not, in a time that depends only on the longer length.
bool sameBytes(std::string_view a, std::string_view b) {
  size_t length = a.size() > b.size() ? a.size() : b.size();
  unsigned difference = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < length; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned>(x ^ y);
  }
  return difference == 0;
}

// crypt_data is large (about 32 KB) and holds the phrase while it works: kept
// off the stack and wiped afterwards.
struct CryptWork {
  crypt_data data{};
  ~CryptWork() { explicit_bzero(&data, sizeof data); }
};

std::optional<std::string> cryptWith(std::string_view password, const char* setting) {
  auto work = std::make_unique<CryptWork>();
  std::string phrase(password);
  const char* hashed = crypt_rn(phrase.c_str(), setting, &work->data, sizeof work->data);
  explicit_bzero(phrase.data(), phrase.size());
  // A failure gives a null pointer, or (in some builds) a text starting with '*'.
  if (!hashed || hashed[0] == '*') return std::nullopt;
  return std::string(hashed);
}

}  // namespace

std::string encodeSetup(const SetupFile& setup) {
  std::string bytes;
  for (const std::string& text : setup.strings) {
    for (char c : text) bytes.push_back(lowered(c));
    bytes.push_back(kSetupSeparator);
  }
  return bytes;
}

std::optional<SetupFile> decodeSetup(std::string_view bytes) {
  SetupFile setup;
  size_t position = 0;
  for (std::string& text : setup.strings) {
    for (;;) {
      if (position >= bytes.size()) return std::nullopt;
      char byte = bytes[position++];
      if (byte == kSetupSeparator) break;
      text.push_back(raised(byte));
    }
  }
  return setup;
}

LoadedSetup loadSetupFile(FileSystem& fs) {
  LoadedSetup loaded;
  IoError error;
  std::optional<std::string> bytes = readWholeFile(fs, kSetupFile, &error);
  if (!bytes) {
    if (error.errorNumber != ENOENT) {
      loaded.outcome = SetupLoad::Unreadable;
      loaded.error = error;
    }
    return loaded;
  }
  if (std::optional<SetupFile> setup = decodeSetup(*bytes)) {
    loaded.outcome = SetupLoad::Loaded;
    loaded.setup = std::move(*setup);
    return loaded;
  }
  // There but cut short: the password it held is not known, which is not the
  // same as there being none.
  loaded.outcome = SetupLoad::Unreadable;
  loaded.error = IoError{kSetupFile, "read", EINVAL, "the file is damaged"};
  return loaded;
}

IoResult saveSetupFile(FileSystem& fs, const SetupFile& setup) {
  return replaceWholeFile(fs, kSetupFile, encodeSetup(setup));
}

bool isAcceptablePassword(std::string_view password) {
  if (password.size() < kShortestPassword || password.size() > kLongestPassword) return false;
  for (char c : password) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

std::optional<std::string> hashPassword(std::string_view password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // No random bytes given: libxcrypt takes them from the system; count 0 is
  // yescrypt's default cost.
  if (!crypt_gensalt_rn(kHashPrefix, 0, nullptr, 0, setting, sizeof setting)) return std::nullopt;
  return cryptWith(password, setting);
}

bool isPasswordHash(std::string_view stored) { return stored.starts_with(kHashPrefix); }

bool passwordMatches(std::string_view stored, std::string_view typed) {
  if (!isPasswordHash(stored)) return sameBytes(stored, typed);
  std::string setting(stored);
  std::optional<std::string> hashed = cryptWith(typed, setting.c_str());
  return hashed && sameBytes(*hashed, stored);
}

}  // namespace tw
