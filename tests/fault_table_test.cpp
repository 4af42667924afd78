// Every file-changing call of a reset, a student add and a password change,
// failed and crashed in turn: each file wholly old or wholly new and of its
// exact size, a reset all old or all new, the screen saying which (when the
// program lives on), and kelo starting cleanly afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "addstudent/add_student.h"
#include "common/data_folder.h"
#include "common/roster.h"
#include "common/setup.h"
#include "main/change_password.h"
#include "main/main_program.h"
#include "resetdb/reset_databases.h"
#include "tests/roster_fixture.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

using test::FaultyFileSystem;
using test::ScreenBench;

using Files = std::map<std::string, std::string>;

Files dataFilesIn(const test::TempFolder& folder) {
  Files files;
  for (const DataFile& file : dataFiles()) files[file.name] = folder.read(file.name);
  return files;
}

struct Operation {
  const char* name;
  // Runs the screen that makes the change, with its keys, on the bench.
  std::function<void(ScreenBench&)> run;
  // What the screen says when the change was made, and when it was not; and,
  // when a sync failed after the change was in place, that it may not be.
  std::string saysDone, saysNotDone, saysUncertain;
};

const std::string kOldPassword = "Old1234";
const std::string kNewPassword = "New5678";

void prepareFolder(ScreenBench& b) {
  for (const DataFile& file : dataFiles()) b.folder.write(file.name, initialContents(file, 2025));
  b.folder.write(kRosterFile, test::rosterBytes(test::studentsNamed({"Adams, Zoe", "Baker, Al"})));
  SetupFile setup{{"LPT1", "", *hashPassword(kOldPassword), "", ""}};
  b.folder.write(kSetupFile, encodeSetup(setup));
}

void ignoringHandOver(const std::function<void()>& body) {
  test::runUntilIdle([&] {
    try {
      body();
    } catch (const test::HandedOver&) {
    }
  });
}

const Operation kOperations[] = {
    {"a reset",
     [](ScreenBench& b) {
       b.term.type("y\r");
       ignoringHandOver([&] { runResetProgram(b.p, RunState::FromMainMenu); });
     },
     "The old data files were kept in the folder", "The databases were not reset: every data file is as it was.",
     "The reset was completed on a second attempt."},
    {"a student add",
     [](ScreenBench& b) {
       b.term.backspace().type("Cole, Di").function(1);
       ignoringHandOver([&] { runAddStudentProgram(b.p, RunState::FromRosterMaintenance); });
     },
     "There are currently  3 students listed on this class roster.", "Cannot", "-"},
    {"a password change",
     [](ScreenBench& b) {
       SetupFile setup = loadSetupFile(realFileSystem()).setup;
       b.term.type(kOldPassword + "\r" + kNewPassword + "\r" + kNewPassword + "\r");
       test::runUntilIdle([&] { changePasswordScreen(b.p, setup); });
     },
     "The access password has been changed.", "Cannot", "The new password may not have been saved."},
};

bool screenSays(const test::MemoryTerminal& term, const std::string& text) {
  return term.dump().find(text) != std::string::npos;
}

class FaultTable : public ::testing::TestWithParam<size_t> {};

TEST_P(FaultTable, EveryChangingCallFailedAndCrashed) {
  const Operation& operation = kOperations[GetParam()];
  // The files before, and after the change made undisturbed.
  Files before, after;
  int steps = 0;
  {
    ScreenBench b;
    prepareFolder(b);
    before = dataFilesIn(b.folder);
    operation.run(b);
    steps = b.faulty.changingCalls();
    after = dataFilesIn(b.folder);
    ASSERT_TRUE(screenSays(b.term, operation.saysDone)) << b.term.dump();
  }
  ASSERT_GT(steps, 0);
  int tried = 0, failed = 0;
  for (FaultyFileSystem::Fault kind : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Crash}) {
    for (int call = 1; call <= steps; ++call) {
      int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
      ScreenBench b;
      prepareFolder(b);
      if (kind == FaultyFileSystem::Fault::Fail)
        b.faulty.failAt(call, EIO);
      else
        b.faulty.crashAt(call);
      bool crashed = false;
      try {
        operation.run(b);
      } catch (const test::SimulatedCrash&) {
        crashed = true;
      }
      std::string step = b.faulty.log().size() >= static_cast<size_t>(call) ? b.faulty.log()[call - 1] : "?";
      SCOPED_TRACE(std::string(operation.name) + (crashed ? ", crash at " : ", failure at ") + step);
      b.faulty.reset();
      // What the next start does first.
      ASSERT_FALSE(finishInterruptedReset(realFileSystem()));
      Files now = dataFilesIn(b.folder);
      bool allOld = now == before, allNew = now == after;
      EXPECT_TRUE(allOld || allNew) << "files neither all old nor all new";
      LoadedSetup setup = loadSetupFile(realFileSystem());
      ASSERT_EQ(setup.outcome, SetupLoad::Loaded);
      bool newPassword = passwordMatches(setup.setup.accessPassword(), kNewPassword);
      EXPECT_TRUE(newPassword || passwordMatches(setup.setup.accessPassword(), kOldPassword));
      if (!crashed) {
        bool changed = GetParam() == 2 ? newPassword : allNew && before != after;
        EXPECT_TRUE(screenSays(b.term, changed ? operation.saysDone : operation.saysNotDone) ||
                    screenSays(b.term, operation.saysUncertain))
            << b.term.dump();
      }
      // kelo starts cleanly: the password that is on disk, then the main menu.
      ScreenBench::FreshScreen fresh = b.freshScreen();
      fresh.term.type("x").type(newPassword ? kNewPassword : kOldPassword).enter();
      test::runUntilIdle([&] { runMainProgram(fresh.p, RunState::FreshStart); });
      EXPECT_TRUE(screenSays(fresh.term, "Exit Program")) << fresh.term.dump();
      ++tried;
      if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failuresBefore)
        ++failed;
    }
  }
  std::printf("fault table, %s: %d cases tried, %d failures\n", operation.name, tried, failed);
}

INSTANTIATE_TEST_SUITE_P(ResetAddAndPassword, FaultTable, ::testing::Values(0u, 1u, 2u),
                         [](const auto& info) {
                           return std::string(info.param == 0 ? "Reset" : info.param == 1 ? "StudentAdd"
                                                                                        : "PasswordChange");
                         });

}  // namespace
}  // namespace tw
