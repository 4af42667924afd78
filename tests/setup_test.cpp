// The setup file: its byte layout, loading and saving, and the access
// password's hash.
#include "common/records/setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;

// Takes the five strings in the order they have in the file. The third is the access password,
// which is why the hashes below are passed in that place.
SetupFile setupOf(std::string a, std::string b, std::string c, std::string d, std::string e) {
  return SetupFile{{std::move(a), std::move(b), std::move(c), std::move(d), std::move(e)}};
}

// The round brackets matter: braces would make a string of two characters, n and the byte one. As
// each stored string ends with this byte, n of them alone stand for n empty strings.
std::string separators(int n) { return std::string(static_cast<size_t>(n), '\x01'); }

TEST(SetupFileBytes, EachCharacterIsStoredTenBelowItsCodeAndEachStringEndsWithByteOne) {
  // Traced: "A" is 0x41 and is stored as 0x37, "~" goes from 0x7e to 0x74, and the blank from 0x20
  // to 0x16. Six characters and five separators make the 11 bytes.
  EXPECT_EQ(encodeSetup(setupOf("AB", "", "pw", "~", " ")),
            std::string("\x37\x38\x01\x01\x66\x6d\x01\x74\x01\x16\x01", 11));
}

TEST(SetupFileBytes, RoundTripsEveryPrintableCharacter) {
  std::string printable;
  // The blank, the lowest character here, is stored as 22, so no printable character can turn into
  // the separator 1. The loop has to stop below 127: where char is signed, c <= 127 would hold for
  // ever.
  for (char c = 32; c <= 126; ++c) printable.push_back(c);
  for (const SetupFile& setup : {setupOf("", "", "", "", ""), setupOf("LPT1", "Epson", "$y$j9T$abc$def", "80", "x"),
                                 setupOf(printable, "a", printable, "", printable)}) {
    std::string bytes = encodeSetup(setup);
    EXPECT_EQ(decodeSetup(bytes), setup);
  }
}

TEST(SetupFileBytes, FiveSeparatorsAloneAreFiveEmptyStrings) {
  EXPECT_EQ(decodeSetup(separators(5)), setupOf("", "", "", "", ""));
}

TEST(SetupFileBytes, FewerThanFiveSeparatorsAreNoSetup) {
  // The last case encodes to ten bytes, and cutting it to nine takes the final separator away. The
  // fifth string is there in full but has no end, which is enough to refuse the whole.
  for (const std::string& bytes :
       {std::string(), std::string("abc"), separators(4), encodeSetup(setupOf("a", "b", "c", "d", "e")).substr(0, 9)}) {
    EXPECT_FALSE(decodeSetup(bytes).has_value()) << bytes.size() << " bytes";
  }
}

TEST(SetupFileBytes, BytesAfterTheFifthSeparatorAreIgnored) {
  std::string bytes = encodeSetup(setupOf("a", "b", "c", "d", "e")) + "leftover\x01\x01";
  EXPECT_EQ(decodeSetup(bytes), setupOf("a", "b", "c", "d", "e"));
}

class SetupFileOnDisk : public ::testing::Test {
 protected:
  // Made anew for each test, so no setup file is carried over from one test to the next.
  TempFolder folder;
};

TEST_F(SetupFileOnDisk, SaveThenLoadGivesTheStringsBack) {
  SetupFile setup = setupOf("one", "two", "$y$hash", "four", "five");
  // A copy from before the save, to show that saving leaves the caller's strings unchanged.
  const SetupFile before = setup;
  ASSERT_FALSE(saveSetupFile(realFileSystem(), setup));
  EXPECT_EQ(setup, before);
  LoadedSetup loaded = loadSetupFile(realFileSystem());
  EXPECT_EQ(loaded.outcome, SetupLoad::Loaded);
  EXPECT_EQ(loaded.setup, before);
}

TEST_F(SetupFileOnDisk, AShorterSaveOverALongerFileLoadsTheShorterStrings) {
  ASSERT_FALSE(
      saveSetupFile(realFileSystem(), setupOf("a long first string", "second", "third one", "fourth", "fifth")));
  SetupFile shorter = setupOf("a", "", "pw", "", "z");
  ASSERT_FALSE(saveSetupFile(realFileSystem(), shorter));
  EXPECT_EQ(loadSetupFile(realFileSystem()).setup, shorter);
  // Loading alone would not notice an old tail, because bytes after the fifth separator are
  // ignored. Comparing the raw bytes does.
  EXPECT_EQ(folder.read(kSetupFile), encodeSetup(shorter));
}

TEST_F(SetupFileOnDisk, MissingShortAndUnreadableFiles) {
  EXPECT_EQ(loadSetupFile(realFileSystem()).outcome, SetupLoad::Missing);
  folder.write(kSetupFile, separators(4));
  EXPECT_EQ(loadSetupFile(realFileSystem()).outcome, SetupLoad::Unreadable) << "damaged, not missing";
  // A file that is there but cannot be read is not the same as none.
  ::unlink(kSetupFile);
  // A directory under the file's name exists but cannot be read as a file. Unlike a file with its
  // read permission removed, this also holds when the tests run as root.
  ASSERT_EQ(::mkdir(kSetupFile, 0755), 0);
  LoadedSetup loaded = loadSetupFile(realFileSystem());
  EXPECT_EQ(loaded.outcome, SetupLoad::Unreadable);
  EXPECT_NE(loaded.error.message().find("setup.kel"), std::string::npos);
}

TEST_F(SetupFileOnDisk, AFailedOrInterruptedSaveLeavesTheOldFileWhole) {
  const SetupFile old = setupOf("old", "", "oldpw", "", "");
  const SetupFile next = setupOf("new one", "x", "newpw", "y", "z");
  // Each round strikes one call later than the round before. The loop has no fixed end: it stops
  // when call is beyond the number of calls a save makes, so that no fault happens and the save
  // succeeds.
  for (int call = 1;; ++call) {
    ASSERT_FALSE(saveSetupFile(realFileSystem(), old));
    FaultyFileSystem fs;
    fs.failAt(call);
    IoResult failed = saveSetupFile(fs, next);
    if (!fs.faultHappened()) {
      EXPECT_FALSE(failed);
      break;
    }
    EXPECT_TRUE(failed) << "call " << call << " (" << fs.log().back() << ") failed silently";
    SetupFile now = loadSetupFile(realFileSystem()).setup;
    // Both setups are allowed, since a late fault may come when the new file is already in place.
    // A mixture, or a file that does not load, is not.
    EXPECT_TRUE(now == old || now == next) << "call " << call;

    // The failed save may have left either setup, so the old one is put back before the same call
    // is struck again, this time as a crash.
    ASSERT_FALSE(saveSetupFile(realFileSystem(), old));
    fs.crashAt(call);
    EXPECT_THROW(saveSetupFile(fs, next), test::SimulatedCrash);
    now = loadSetupFile(realFileSystem()).setup;
    EXPECT_TRUE(now == old || now == next) << "crash at call " << call;
  }
}

TEST(AccessPassword, AHashIsYescryptSaltedAndNeverHoldsThePassword) {
  std::optional<std::string> first = hashPassword("Secret7");
  std::optional<std::string> second = hashPassword("Secret7");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->starts_with("$y$"));
  EXPECT_TRUE(isPasswordHash(*first));
  EXPECT_NE(*first, *second) << "each hash has its own salt";
  EXPECT_EQ(first->find("Secret7"), std::string::npos);
  // Stored through the setup file's shift, the hash is still printable and
  // never meets the separator.
  std::string bytes = encodeSetup(setupOf("", "", *first, "", ""));
  // Five is the count of the strings' own separators, so the hash adds none.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x01'), 5);
  EXPECT_EQ(decodeSetup(bytes)->accessPassword(), *first);
}

TEST(AccessPassword, MatchesTheWholeTextCaseSensitively) {
  // A stored hash is checked by hashing the typed text, so typing the hash itself must not match.
  std::string hashed = *hashPassword("Secret7");
  struct Case {
    std::string stored;
    std::string typed;
    bool matches;
  } cases[] = {
      {hashed, "Secret7", true},
      {hashed, "secret7", false},
      {hashed, "Secret", false},
      {hashed, "Secret77", false},
      {hashed, "", false},
      {hashed, hashed, false},
      // An older file's plain password, compared as it is.
      {"plain", "plain", true},
      {"plain", "Plain", false},
      {"plain", "plai", false},
      {"", "", true},
      {"", " ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passwordMatches(c.stored, c.typed), c.matches) << "'" << c.typed << "' against '" << c.stored << "'";
  }
}

TEST(AccessPassword, ADamagedHashMatchesNothing) {
  std::string hashed = *hashPassword("Secret7");
  EXPECT_FALSE(passwordMatches(hashed.substr(0, hashed.size() - 5), "Secret7"));
  EXPECT_FALSE(passwordMatches("$y$", ""));
  // A damaged hash must not fall back to the plain comparison meant for older files, or these two
  // equal texts would match.
  EXPECT_FALSE(passwordMatches("$y$", "$y$"));
}

TEST(AccessPassword, ANewPasswordHasFourToTenPrintableCharacters) {
  for (const char* good : {"abcd", "a b c", "0123456789", "~!@#$%^&*("}) EXPECT_TRUE(isAcceptablePassword(good));
  // The lengths sit on both sides of the limits: 3 and 11 characters are refused, 4 and 10 taken.
  // "ab\tcd" has a good length and fails by its tab alone.
  for (const char* bad : {"", "abc", "01234567890", "ab\tcd"}) EXPECT_FALSE(isAcceptablePassword(bad)) << bad;
}

}  // namespace
}  // namespace tw
