// Every file-changing call of a reset, a student add, a password change, a
// grade save, an attendance code and a roster import, failed and crashed in turn: each file wholly old or wholly new
// and of its exact size, a reset all old or all new, the screen saying which (when the program lives on), and kelo
// starting cleanly afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "addstudent/add_student.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "common/records/setup.h"
#include "common/text/text.h"
#include "grades/grade_program.h"
#include "main/change_password.h"
#include "main/main_program.h"
#include "main/roster_import.h"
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
  // What the screen says when the change was made ("": nothing, only not
  // the words for a change not made), and when it was not; and, when a sync
  // failed after the change was in place, that it may not be.
  std::string saysDone, saysNotDone, saysUncertain;
  bool changesThePassword = false;
};

const std::string kOldPassword = "Old1234";
const std::string kNewPassword = "New5678";

constexpr int kDatedItem = 301;  // item 1 of category 1 / Tests

void prepareFolder(ScreenBench& b) {
  for (const DataFile& file : dataFiles()) b.folder.write(file.name, initialContents(file, 2026));
  b.folder.write(kRosterFile, test::rosterBytes(test::studentsNamed({"Adams, Zoe", "Baker, Al"})));
  GradeItemRecord item = GradeItemRecord::undated();
  item.itemDate = fitToWidth("09/15/26", item.itemDate.size());
  item.weight = fitToWidth("5", item.weight.size());
  std::string grades = b.folder.read(kGradeItemFile);
  grades.replace(kGradeItemRecordLength * (kDatedItem - 1), kGradeItemRecordLength, item.toBytes());
  b.folder.write(kGradeItemFile, grades);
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

// What a command run in place of a screen (the roster import) printed; the
// checks read it beside the screen.
std::string g_commandSaid;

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
     "The access password has been changed.", "Cannot", "Password may not be saved:", true},
    {"a grade save",
     [](ScreenBench& b) {
       // Onto the grid of the dated item, a grade for the first student, F1 to save.
       b.term.function(1).right().right().right().function(1).function(1).type("85").function(1);
       ignoringHandOver([&] { runGradeProgram(b.p, RunState::FromMainMenu); });
     },
     "", "not saved", "-"},
    {"an attendance code",
     [](ScreenBench& b) {
       // The attendance menu from the main menu, the update pages, a whole-day code for today.
       b.term.type("A").function(2).type("X");
       ignoringHandOver([&] { runMainProgram(b.p, RunState::FromMainMenu); });
     },
     "", "Not saved.", "-"},
    {"a roster import",
     [](ScreenBench& b) {
       b.folder.write("class.csv", "Name\n\"Cole, Di\"\nEve Fay\n");
       std::string out, err;
       (void)importRoster(b.faulty, "class.csv", true, out, err);
       g_commandSaid = out + err;
     },
     "Added 2 students to roster.dat", "Nothing was added.", "may not have been saved safely"},
};

bool screenSays(const test::MemoryTerminal& term, const std::string& text) {
  return term.dump().find(text) != std::string::npos || g_commandSaid.find(text) != std::string::npos;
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
    g_commandSaid.clear();
    before = dataFilesIn(b.folder);
    operation.run(b);
    steps = b.faulty.changingCalls();
    after = dataFilesIn(b.folder);
    ASSERT_TRUE(operation.saysDone.empty() || screenSays(b.term, operation.saysDone)) << b.term.dump();
    if (!operation.changesThePassword) {
      ASSERT_NE(before, after) << operation.name << " changed nothing:\n" << b.term.dump();
    }
  }
  ASSERT_GT(steps, 0);
  int tried = 0, failed = 0;
  for (FaultyFileSystem::Fault kind : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Crash}) {
    for (int call = 1; call <= steps; ++call) {
      int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
      ScreenBench b;
      prepareFolder(b);
      g_commandSaid.clear();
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
      if (!crashed && b.term.keysLeft() > 0) {
        // Ended before its keys were used up: the failure came before the
        // change's own screen, its message taken away by the next key.
        EXPECT_TRUE(allOld) << "ended early, yet something changed";
      } else if (!crashed) {
        bool changed = operation.changesThePassword ? newPassword : allNew && before != after;
        // A failure before the change's own screen (a file opened as the
        // program starts) is named there and then.
        bool saysNotDone = screenSays(b.term, operation.saysNotDone) || screenSays(b.term, "Cannot ");
        bool saysDone = operation.saysDone.empty() ? !saysNotDone : screenSays(b.term, operation.saysDone);
        EXPECT_TRUE((changed ? saysDone : saysNotDone) || screenSays(b.term, operation.saysUncertain)) << b.term.dump();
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

const char* const kTestNames[] = {"Reset",     "StudentAdd",     "PasswordChange",
                                  "GradeSave", "AttendanceCode", "RosterImport"};
INSTANTIATE_TEST_SUITE_P(EachChange, FaultTable, ::testing::Values(0u, 1u, 2u, 3u, 4u, 5u),
                         [](const auto& info) { return std::string(kTestNames[info.param]); });

}  // namespace
}  // namespace tw
