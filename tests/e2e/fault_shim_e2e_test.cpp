// The real programs with a preloaded library that fails, or stops dead, the
// k-th file-changing call of a reset, a student add and a password change,
// for every k: each file wholly old or wholly new and of its exact size, a
// reset all old or all new, the screen saying which while the program lives,
// and kelo starting cleanly afterwards.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <functional>
#include <map>

#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"

namespace tw::e2e {
namespace {

const char* const kDataFiles[] = {"roster.dat", "attend.dat", "grades.idx", "grades.dat"};
const std::string kNewPassword = "New5678";

struct Operation {
  const char* name;
  const char* faultyProgram;  // the program whose calls are counted
  std::function<void(const DataFolder&)> prepare;
  const char* start;
  bool handedOver;
  std::function<bool(TmuxSession&)> toTheChange;  // drives up to the change; false when a screen did not come
  std::string saysDone, saysNotDone, saysUncertain;
};

const Operation kOperations[] = {
    {"a reset", "kelodb", [](const DataFolder&) {}, "kelo", false,
     [](TmuxSession& s) {
       if (!logIn(s)) return false;
       s.key("F4");
       if (!s.waitForText("Are you sure you wish to continue?")) return false;
       s.text("y");
       s.key("Enter");
       return true;
     },
     "The old data files were kept in the folder", "The databases were not reset", "completed on a second attempt"},
    {"a student add", "kelo2",
     [](const DataFolder& data) {
       data.write("roster.dat", rosterFile({"Adams, Zoe", "Baker, Al"}));
       data.write("kelo.sta", "3\r\n");
     },
     "kelo2", true,
     [](TmuxSession& s) {
       if (!s.waitForText("F1- Add to database")) return false;
       s.key("BSpace");
       s.text("Cole, Di");
       s.key("F1");
       return true;
     },
     "There are currently  3 students", "Cannot", "-"},
    {"a password change", "kelo", [](const DataFolder&) {}, "kelo", false,
     [](TmuxSession& s) {
       if (!logIn(s)) return false;
       s.key("F5");
       if (!s.waitForText("Current access password:")) return false;
       s.key("Enter");  // the password of the built files: none
       if (!s.waitForText("New access password")) return false;
       s.text(kNewPassword);
       s.key("Enter");
       if (!s.waitForText("again")) return false;
       s.text(kNewPassword);
       s.key("Enter");
       return true;
     },
     "The access password has been changed.", "Cannot", "may not have been saved"},
};

std::map<std::string, std::string> dataFilesIn(const DataFolder& data) {
  std::map<std::string, std::string> files;
  for (const char* name : kDataFiles) files[name] = data.read(name);
  return files;
}

int linesIn(const std::string& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// Which password kelo now takes (none, or the new one), or nullopt when kelo
// would not start cleanly with either.
std::optional<std::string> passwordKeloTakes(const DataFolder& data) {
  for (const std::string& password : {std::string(), kNewPassword}) {
    TmuxSession session(data.path(), "kelo");
    if (!session.waitForText("Press any key to begin")) return std::nullopt;
    session.text("x");
    if (!session.waitForText("Enter access password:")) return std::nullopt;
    if (!password.empty()) session.text(password);
    session.key("Enter");
    bool in = session.waitUntil([&] {
      std::string screen = session.screen();
      return screen.find("ESC - Exit Program") != std::string::npos || screen.find("Access denied") != std::string::npos;
    });
    if (in && session.screen().find("ESC - Exit Program") != std::string::npos) {
      session.key("Escape");
      if (session.waitForExit() != 0) return std::nullopt;
      return password;
    }
    session.text("x");
    session.waitForExit();
  }
  return std::nullopt;
}

class FaultShim : public ::testing::TestWithParam<std::tuple<size_t, const char*>> {};

TEST_P(FaultShim, EveryChangingCall) {
  const Operation& operation = kOperations[std::get<0>(GetParam())];
  const std::string kind = std::get<1>(GetParam());
  const std::string shim = binFolder() + "/libtallywick_fault_shim.so";
  auto environment = [&](const std::string& log, int at) {
    std::vector<std::string> entries = {"LD_PRELOAD=" + shim, std::string("TALLYWICK_FAULT_PROGRAM=") + operation.faultyProgram,
                                        "TALLYWICK_FAULT_LOG=" + log, "TALLYWICK_FAULT_AT=" + std::to_string(at),
                                        "TALLYWICK_FAULT_KIND=" + kind};
    if (operation.handedOver) entries.insert(entries.end(), kHandedOver.begin(), kHandedOver.end());
    return entries;
  };

  // Undisturbed: the files after the change, and the number of calls.
  std::map<std::string, std::string> before, after;
  int steps = 0;
  {
    DataFolder data, logs;
    writeBuiltDataFiles(data);
    operation.prepare(data);
    before = dataFilesIn(data);
    TmuxSession session(data.path(), operation.start, environment(logs.file("calls"), 0));
    ASSERT_TRUE(operation.toTheChange(session)) << session.screen();
    ASSERT_TRUE(session.waitForText(operation.saysDone)) << session.screen();
    ::kill(session.programPid(), SIGTERM);
    ASSERT_TRUE(session.waitForExit().has_value());
    after = dataFilesIn(data);
    steps = linesIn(logs.file("calls"));
  }
  ASSERT_GT(steps, 0);
  const bool changesDataFiles = before != after;

  Tally tally(std::string("fault shim, ") + operation.name + ", " + kind);
  for (int call = 1; call <= steps; ++call) {
    SCOPED_TRACE(kind + " at call " + std::to_string(call));
    tally.begin();
    DataFolder data, logs;
    writeBuiltDataFiles(data);
    operation.prepare(data);
    {
      TmuxSession session(data.path(), operation.start, environment(logs.file("calls"), call));
      bool reached = operation.toTheChange(session);
      if (kind == "crash") {
        EXPECT_EQ(session.waitForExit(std::chrono::seconds(10)), 128 + SIGKILL) << session.screen();
      } else {
        // A failure before the change's screen (opening a file at the start)
        // is told there and then.
        std::string notReached = reached ? operation.saysNotDone : "Cannot";
        bool said = session.waitUntil([&] {
          std::string screen = session.screen();
          for (const std::string& text : {operation.saysDone, notReached, operation.saysUncertain})
            if (screen.find(text) != std::string::npos) return true;
          return false;
        });
        EXPECT_TRUE(said) << session.screen();
        std::string screen = session.screen();
        std::map<std::string, std::string> now = dataFilesIn(data);
        if (changesDataFiles && screen.find(operation.saysUncertain) == std::string::npos) {
          bool done = screen.find(operation.saysDone) != std::string::npos;
          EXPECT_EQ(now, done ? after : before) << "the screen says " << (done ? "done" : "not done") << ":\n"
                                                << screen;
        }
        ::kill(session.programPid(), SIGTERM);
        EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
        EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
      }
    }
    // What the next start finds (a reset cut short after its marker is
    // completed by it): wholly old or wholly new, and kelo takes a password.
    std::optional<std::string> password = passwordKeloTakes(data);
    EXPECT_TRUE(password.has_value()) << "kelo does not start cleanly";
    std::map<std::string, std::string> now = dataFilesIn(data);
    EXPECT_TRUE(now == before || now == after) << "files neither all old nor all new";
    tally.end();
  }
}

INSTANTIATE_TEST_SUITE_P(ResetAddAndPassword, FaultShim,
                         ::testing::Combine(::testing::Values(0u, 1u, 2u), ::testing::Values("fail", "crash")),
                         [](const auto& info) {
                           size_t op = std::get<0>(info.param);
                           return std::string(op == 0 ? "Reset" : op == 1 ? "StudentAdd" : "PasswordChange") + "_" +
                                  std::get<1>(info.param);
                         });

}  // namespace
}  // namespace tw::e2e
