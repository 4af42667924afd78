// Random keys, thousands at a time, into the whole chain of programs run in
// process (kelo, and kelo1, kelo2 and kelodb as kelo hands over to them):
// nothing crashes, and every data file keeps its exact size and layout, so
// no key wrote outside the field it addressed. Each storm prints its seed;
// TALLYWICK_STORM_SEED=<seed> replays one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "addstudent/add_student.h"
#include "common/records/data_folder.h"
#include "common/records/roster.h"
#include "common/records/setup.h"
#include "grades/grade_program.h"
#include "main/main_program.h"
#include "resetdb/reset_databases.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

using test::ScreenBench;

// Keys as a teacher's hands could give them, the common ones more often.
RawKey randomKey(std::mt19937& random) {
  static const char kCharacters[] = "RAGEPFBYNyn0123456789 ,./-abcXYZ";
  int kind = static_cast<int>(random() % 20);
  if (kind < 6) return RawKey::character(kCharacters[random() % (sizeof kCharacters - 1)]);
  if (kind < 8) return RawKey::character(static_cast<char>(random() % 128));  // any byte, controls too
  if (kind < 10) return RawKey::function(1 + static_cast<int>(random() % 12));
  if (kind < 12) return RawKey::character(kEnter);
  if (kind < 13) return RawKey::character(kEsc);
  if (kind < 14) return RawKey::character(kBackspace);
  static const RawKey::Kind kMoves[] = {
      RawKey::Kind::Up,  RawKey::Kind::Down,   RawKey::Kind::Left,     RawKey::Kind::Right,  RawKey::Kind::Home,
      RawKey::Kind::End, RawKey::Kind::PageUp, RawKey::Kind::PageDown, RawKey::Kind::Insert, RawKey::Kind::Delete};
  return RawKey::of(kMoves[random() % (sizeof kMoves / sizeof kMoves[0])]);
}

bool printableOnly(const std::string& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  return true;
}

// Runs the chain until the keys are used up: a program that hands over is
// followed by the one it named, on the run state it wrote; kelo ending
// starts it again past the password.
void runChain(ScreenBench& b) {
  std::string program = "kelo";
  RunState state = RunState::FromMainMenu;
  for (;;) {
    try {
      if (program == "kelo1")
        runGradeProgram(b.p, state);
      else if (program == "kelo2")
        runAddStudentProgram(b.p, state);
      else if (program == "kelodb")
        runResetProgram(b.p, state);
      else
        runMainProgram(b.p, state);
      program = "kelo";
      state = RunState::FromMainMenu;
    } catch (const test::HandedOver& handedOver) {
      program = handedOver.program;
      state = handedOver.resume == Resume::AsFreshStart ? RunState::FreshStart : readRunState(b.faulty);
      if (program == "kelo" && state == RunState::FreshStart) state = RunState::FromMainMenu;
    } catch (const test::KeysExhausted&) {
      return;
    }
  }
}

TEST(KeyStorm, ThousandsOfRandomKeysIntoEveryScreenNeverCrashOrWriteOutOfPlace) {
  std::vector<unsigned> seeds = {1u, 2u, 3u, static_cast<unsigned>(std::random_device{}())};
  if (const char* replay = std::getenv("TALLYWICK_STORM_SEED")) seeds = {static_cast<unsigned>(std::atol(replay))};
  constexpr int kKeys = 4000;
  int tried = 0, failed = 0;
  for (unsigned seed : seeds) {
    std::printf("key storm: seed %u (TALLYWICK_STORM_SEED=%u replays it)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    ScreenBench b;
    std::tm now{};
    now.tm_year = 126;
    ASSERT_EQ(resetDataFiles(realFileSystem(), 2026, now).result, ResetOutcome::Result::Replaced);
    b.folder.write(kRosterFile, test::rosterBytes(test::studentsNamed({"Adams, Zoe", "Baker, Al"})));
    b.folder.write(kSetupFile, encodeSetup(SetupFile{{"LPT1", "", *hashPassword("Old1234"), "", ""}}));
    std::mt19937 random(seed);
    for (int k = 0; k < kKeys; ++k) b.term.press(randomKey(random));
    runChain(b);

    for (const DataFile& file : dataFiles()) EXPECT_EQ(fileSize(realFileSystem(), file.name), file.size()) << file.name;
    // Every record within its layout: the roster's text is printable, and
    // every field where a field belongs.
    std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
    ASSERT_TRUE(roster);
    EXPECT_TRUE(printableOnly(b.folder.read(kRosterFile))) << "a control byte in roster.dat";
    RosterTable table;
    EXPECT_FALSE(loadRosterTable(*roster, table));
    EXPECT_LE(table.count(), kRosterSlots);
    EXPECT_EQ(loadSetupFile(realFileSystem()).outcome, SetupLoad::Loaded);
    EXPECT_FALSE(finishInterruptedReset(realFileSystem()));
    ++tried;
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failuresBefore)
      ++failed;
  }
  std::printf("key storm: %d cases tried, %d failures\n", tried, failed);
}

}  // namespace
}  // namespace tw
