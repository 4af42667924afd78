// kelo.sta and the trust placed in it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/program/run_state.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

// Blanks may come before the number, and what does not parse to 0, 1, 2 or 3 ends as FreshStart.
// The whole number counts, not its first digit: "31" must not pass for a 3. The twenty nines are
// more than 64 bits hold, so the overflow has to end in FreshStart too.
TEST(RunStateFile, ReadsTheNumberAfterLeadingBlanks) {
  struct Case {
    const char* bytes;
    RunState state;
  };
  const Case cases[] = {
      {"0\r\n", RunState::FreshStart},
      {"1\r\n", RunState::FromMainMenu},
      {"2\r\n", RunState::CreateDatabases},
      {"3\r\n", RunState::FromRosterMaintenance},
      {"   3\r\n", RunState::FromRosterMaintenance},
      {"1", RunState::FromMainMenu},
      {"", RunState::FreshStart},
      {"x1\r\n", RunState::FreshStart},
      {"4\r\n", RunState::FreshStart},
      {"-1\r\n", RunState::FreshStart},
      {"31\r\n", RunState::FreshStart},
      {"99999999999999999999", RunState::FreshStart},
  };
  for (const Case& c : cases) EXPECT_EQ(parseRunState(c.bytes), c.state) << '"' << c.bytes << '"';
}

TEST(RunStateFile, WritesTheDigitAndCarriageReturnLineFeed) {
  // realFileSystem() is not told of a folder, yet it has to see the files written through this
  // object, so the object must exist before the first read.
  test::TempFolder folder;
  FileSystem& fs = realFileSystem();
  EXPECT_EQ(readRunState(fs), RunState::FreshStart) << "a missing file";
  // This text is longer than the "0\r\n" that follows, so a write that left the old tail in place
  // would fail the exact comparison.
  folder.write("kelo.sta", "3 and then some longer garbage\r\n");
  ASSERT_FALSE(writeRunState(fs, RunState::FreshStart));
  EXPECT_EQ(folder.read("kelo.sta"), "0\r\n");
  ASSERT_FALSE(writeRunState(fs, RunState::FromRosterMaintenance));
  EXPECT_EQ(readRunState(fs), RunState::FromRosterMaintenance);
  EXPECT_FALSE(folder.exists("kelo.sta.new"));
}

TEST(RunStateFile, TrustedOnlyInsideAHandOverChain) {
  test::TempFolder folder;
  // The file says 1 in all three cases below; the answers differ by the mark alone.
  folder.write("kelo.sta", "1\r\n");
  ::unsetenv(kHandOverVariable);
  HandOverMark fromShell = takeHandOverMark();
  EXPECT_FALSE(fromShell.present);
  EXPECT_EQ(trustedRunState(realFileSystem(), fromShell), RunState::FreshStart);

  ::setenv(kHandOverVariable, "tty:0a0b", 1);
  // Taking the mark splits the variable at the colon: the part after it becomes shellState, and
  // the part before it decides whether the file counts. Taking also removes the variable, so each
  // case sets it afresh.
  HandOverMark handedOver = takeHandOverMark();
  EXPECT_TRUE(handedOver.present);
  EXPECT_EQ(handedOver.shellState, "0a0b");
  EXPECT_EQ(std::getenv(kHandOverVariable), nullptr) << "the mark is taken, not passed on";
  EXPECT_EQ(trustedRunState(realFileSystem(), handedOver), RunState::FromMainMenu);

  // Handed over by a program that was itself started by hand: the file may
  // be stale, so it counts for nothing.
  ::setenv(kHandOverVariable, "new:0a0b", 1);
  // This mark is as present and as complete as the last one; "new" in place of "tty" is enough to
  // turn the answer into FreshStart.
  HandOverMark fromStrayProgram = takeHandOverMark();
  EXPECT_TRUE(fromStrayProgram.present);
  EXPECT_EQ(fromStrayProgram.shellState, "0a0b");
  EXPECT_EQ(trustedRunState(realFileSystem(), fromStrayProgram), RunState::FreshStart);
}

TEST(RunStateFile, ACarriedRunStateCountsInsideTheChainOnly) {
  test::TempFolder folder;
  // The file holds 0 while the variable carries 1, so FromMainMenu below can come from the carried
  // value alone.
  folder.write("kelo.sta", "0\r\n");
  // Handed over in a folder where the file could not be written.
  ::setenv(kHandOverVariable, "tty:0a0b", 1);
  ::setenv(kCarriedRunStateVariable, "1", 1);
  HandOverMark carried = takeHandOverMark();
  EXPECT_EQ(trustedRunState(realFileSystem(), carried), RunState::FromMainMenu) << "the carried state, not the file's";
  EXPECT_EQ(std::getenv(kCarriedRunStateVariable), nullptr);

  // Not from the chain, or from a program started by hand: nothing carried counts.
  ::unsetenv(kHandOverVariable);
  ::setenv(kCarriedRunStateVariable, "1", 1);
  EXPECT_EQ(trustedRunState(realFileSystem(), takeHandOverMark()), RunState::FreshStart);
  ::setenv(kHandOverVariable, "new:0a0b", 1);
  ::setenv(kCarriedRunStateVariable, "1", 1);
  EXPECT_EQ(trustedRunState(realFileSystem(), takeHandOverMark()), RunState::FreshStart);
  ::unsetenv(kCarriedRunStateVariable);
}

}  // namespace
}  // namespace tw
