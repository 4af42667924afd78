// The real programs with a preloaded library that fails, or stops dead, the
// k-th file-changing call of a reset, a student add, a password change, a
// grade save and an attendance code, for every k: each file wholly old or wholly new and of its exact size, a
// reset all old or all new, the screen saying which while the program lives,
// and kelo starting cleanly afterwards.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <functional>
#include <map>

#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"
#include "tests/e2e/screen_steps.h"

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
  // Drives up to the key that makes the change (no call is failed before it).
  std::function<void(TmuxSession&)> toTheChange;
  std::function<void(TmuxSession&)> change;
  // What the screen says when the change was made ("": nothing in
  // particular), when it was not, and when it may have been (a sync failed
  // after the change was in place).
  std::string saysDone, saysNotDone, saysUncertain;
};

void twoStudents(const DataFolder& data) { data.write("roster.dat", rosterFile({"Adams, Zoe", "Baker, Al"})); }

const Operation kOperations[] = {
    {"a reset", "kelodb", [](const DataFolder&) {}, "kelo", false,
     [](TmuxSession& s) {
       ASSERT_TRUE(logIn(s)) << s.screen();
       s.key("F4");
       ASSERT_TRUE(s.waitForText("Are you sure you wish to continue?")) << s.screen();
       s.text("y");
       ASSERT_TRUE(s.waitForText("School year begins in September of")) << s.screen();
     },
     [](TmuxSession& s) { s.key("Enter"); }, "The old data files were kept in the folder",
     "The databases were not reset", "completed on a second attempt"},
    {"a student add", "kelo2",
     [](const DataFolder& data) {
       data.write("roster.dat", rosterFile({"Adams, Zoe", "Baker, Al"}));
       data.write("kelo.sta", "3\r\n");
     },
     "kelo2", true,
     [](TmuxSession& s) {
       ASSERT_TRUE(s.waitForText("F1- Add to database")) << s.screen();
       s.key("BSpace");
       s.text("Cole, Di");
       ASSERT_TRUE(s.waitForText("Cole, Di")) << s.screen();
     },
     [](TmuxSession& s) { s.key("F1"); }, "There are currently  3 students", "Not added.", "-"},
    {"a password change", "kelo", [](const DataFolder&) {}, "kelo", false,
     [](TmuxSession& s) {
       ASSERT_TRUE(logIn(s)) << s.screen();
       s.key("F5");
       ASSERT_TRUE(s.waitForText("Current access password:")) << s.screen();
       s.key("Enter");  // the password of the built files: none
       ASSERT_TRUE(s.waitForText("New access password")) << s.screen();
       s.text(kNewPassword);
       s.key("Enter");
       ASSERT_TRUE(s.waitForText("again")) << s.screen();
       s.text(kNewPassword);
     },
     [](TmuxSession& s) { s.key("Enter"); }, "The access password has been changed.", "Cannot", "may not be saved"},
    {"a grade save", "kelo1", twoStudents, "kelo", false,
     [](TmuxSession& s) {
       ASSERT_TRUE(logIn(s)) << s.screen();
       ASSERT_NO_FATAL_FAILURE(openGradeEntry(s));
       ASSERT_NO_FATAL_FAILURE(openGradeGrid(s, 1, 1, 1, NewItem{"09/15/26", "5", "Quiz"}));
       s.text("85");
       ASSERT_TRUE(s.waitForText("85")) << s.screen();
     },
     [](TmuxSession& s) { s.key("F1"); }, "Cursor and F1 to select", "not saved", "-"},
    {"an attendance code", "kelo", twoStudents, "kelo", false,
     [](TmuxSession& s) {
       ASSERT_TRUE(logIn(s)) << s.screen();
       ASSERT_NO_FATAL_FAILURE(openDatePage(s, 1));
     },
     [](TmuxSession& s) { s.text("X"); }, "", "Not saved.", "-"},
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
      return screen.find("ESC - Exit Program") != std::string::npos ||
             screen.find("Access denied") != std::string::npos;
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
    std::vector<std::string> entries = {
        "LD_PRELOAD=" + shim, std::string("TALLYWICK_FAULT_PROGRAM=") + operation.faultyProgram,
        "TALLYWICK_FAULT_LOG=" + log, "TALLYWICK_FAULT_AT=" + std::to_string(at), "TALLYWICK_FAULT_KIND=" + kind};
    if (operation.handedOver) entries.insert(entries.end(), kHandedOver.begin(), kHandedOver.end());
    return entries;
  };
  // The change made (or not): its words on the screen, or (with none for
  // it) the files changing.
  auto settled = [&](TmuxSession& session, const DataFolder& data, const std::map<std::string, std::string>& old) {
    return session.waitUntil([&] {
      std::string screen = session.screen();
      for (const std::string& text : {operation.saysNotDone, operation.saysUncertain})
        if (screen.find(text) != std::string::npos) return true;
      if (!operation.saysDone.empty()) return screen.find(operation.saysDone) != std::string::npos;
      return dataFilesIn(data) != old;
    });
  };

  // Undisturbed: the files before and after the change, and the calls up to
  // it and through it.
  std::map<std::string, std::string> before, after;
  int first = 0, last = 0;
  {
    DataFolder data, logs;
    writeBuiltDataFiles(data);
    operation.prepare(data);
    TmuxSession session(data.path(), operation.start, environment(logs.file("calls"), 0));
    ASSERT_NO_FATAL_FAILURE(operation.toTheChange(session));
    before = dataFilesIn(data);
    first = linesIn(logs.file("calls")) + 1;
    operation.change(session);
    ASSERT_TRUE(settled(session, data, before)) << session.screen();
    EXPECT_EQ(session.screen().find(operation.saysNotDone), std::string::npos) << session.screen();
    after = dataFilesIn(data);
    last = linesIn(logs.file("calls"));
    ::kill(session.programPid(), SIGTERM);
    ASSERT_TRUE(session.waitForExit().has_value());
  }
  ASSERT_GE(last, first) << "the change made no file-changing call";
  const bool changesDataFiles = before != after;

  Tally tally(std::string("fault shim, ") + operation.name + ", " + kind);
  for (int call = first; call <= last; ++call) {
    SCOPED_TRACE(kind + " at call " + std::to_string(call));
    tally.begin();
    DataFolder data, logs;
    writeBuiltDataFiles(data);
    operation.prepare(data);
    {
      TmuxSession session(data.path(), operation.start, environment(logs.file("calls"), call));
      ASSERT_NO_FATAL_FAILURE(operation.toTheChange(session));
      operation.change(session);
      if (kind == "crash") {
        EXPECT_EQ(session.waitForExit(std::chrono::seconds(10)), 128 + SIGKILL) << session.screen();
      } else {
        EXPECT_TRUE(settled(session, data, before)) << session.screen();
        std::string screen = session.screen();
        std::map<std::string, std::string> now = dataFilesIn(data);
        if (changesDataFiles && screen.find(operation.saysUncertain) == std::string::npos) {
          bool notDone = screen.find(operation.saysNotDone) != std::string::npos;
          EXPECT_EQ(now, notDone ? before : after) << "the screen says " << (notDone ? "not done" : "done") << ":\n"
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

const char* const kTestNames[] = {"Reset", "StudentAdd", "PasswordChange", "GradeSave", "AttendanceCode"};
INSTANTIATE_TEST_SUITE_P(EachChange, FaultShim,
                         ::testing::Combine(::testing::Values(0u, 1u, 2u, 3u, 4u), ::testing::Values("fail", "crash")),
                         [](const auto& info) {
                           return std::string(kTestNames[std::get<0>(info.param)]) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace tw::e2e
