// Every way a program of the set can end, in a real terminal: each gives the
// shell its terminal modes back, ends (no spinning on a key that never comes)
// and leaves the shell's prompt usable.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>

#include "tests/e2e/reliability_support.h"

namespace tw::e2e {
namespace {

// One way to end: program fills the spare folder if it needs to and returns the path to start,
// drive works the session until the program ends, and status and saysAfter are what must be found
// then.
struct Ending {
  const char* name;
  std::function<std::string(const DataFolder& data, const DataFolder& spare)> program;  // what to start
  std::vector<std::string> environment;
  std::function<void(TmuxSession&)> drive;  // from the start to the end
  // As a shell reports it: an end by signal counts as 128 plus the signal's number, so SIGTERM,
  // 15, gives 143.
  int status;
  std::string saysAfter;  // on the pane once the program ended ("" for nothing in particular)
};

std::string inBin(const char* name) { return binFolder() + "/" + name; }

// Logs in first, so the signal arrives while kelo is running its main menu. A failed login returns
// before the kill, but only from this helper, so the test still goes on to its own checks.
void signalAtMainMenu(TmuxSession& session, int signalNumber) {
  ASSERT_TRUE(logIn(session)) << session.screen();
  ::kill(session.programPid(), signalNumber);
}

// The probe ends in the way named by TALLYWICK_PROBE once it gets a key, so the key must wait for
// the ready text.
void probeKey(TmuxSession& session) {
  ASSERT_TRUE(session.waitForText("probe ready")) << session.screen();
  session.text("x");
}

TEST(ExitPaths, EveryWayOfEndingGivesTheTerminalBack) {
  const std::vector<Ending> endings = {
      {"normal exit",
       [](auto&, auto&) { return inBin("kelo"); },
       {},
       [](TmuxSession& s) {
         ASSERT_TRUE(logIn(s)) << s.screen();
         s.key("Escape");
       },
       0,
       ""},
      {"wrong password",
       [](auto&, auto&) { return inBin("kelo"); },
       {},
       [](TmuxSession& s) {
         ASSERT_TRUE(s.waitForText("Press any key to begin")) << s.screen();
         s.text("x");
         ASSERT_TRUE(s.waitForText("Enter access password:")) << s.screen();
         s.text("wrong");
         s.key("Enter");
         ASSERT_TRUE(s.waitForText("Password incorrect. Access denied.")) << s.screen();
         // The notice waits for a key; after it kelo ends with status 0, as on a normal exit.
         s.text("x");
       },
       0,
       ""},
      {"failed hand-over",
       [](auto&, const DataFolder& spare) {
         // kelo alone in its folder: kelo1 cannot be started.
         std::filesystem::copy_file(inBin("kelo"), spare.file("kelo"));
         std::filesystem::permissions(spare.file("kelo"), std::filesystem::perms::owner_all);
         return spare.file("kelo");
       },
       {},
       [](TmuxSession& s) {
         ASSERT_TRUE(logIn(s)) << s.screen();
         // F3 hands over to kelo1; the expected 127 is the status shells use for a command they
         // cannot find.
         s.key("F3");
       },
       127,
       "Tallywick cannot start kelo1"},
      {"SIGHUP",
       [](auto&, auto&) { return inBin("kelo"); },
       {},
       [](TmuxSession& s) { signalAtMainMenu(s, SIGHUP); },
       128 + SIGHUP,
       ""},
      {"SIGTERM",
       [](auto&, auto&) { return inBin("kelo"); },
       {},
       [](TmuxSession& s) { signalAtMainMenu(s, SIGTERM); },
       128 + SIGTERM,
       ""},
      {"an escaped exception",
       [](auto&, auto&) { return inBin("tallywick_exit_probe"); },
       {"TALLYWICK_PROBE=throw"},
       probeKey,
       1,
       "exit_probe ended on an internal error: the probe threw"},
      {"std::terminate",
       [](auto&, auto&) { return inBin("tallywick_exit_probe"); },
       {"TALLYWICK_PROBE=terminate"},
       probeKey,
       128 + SIGABRT,
       "Tallywick ended on an internal error"},
      {"abort",
       [](auto&, auto&) { return inBin("tallywick_exit_probe"); },
       {"TALLYWICK_PROBE=abort"},
       probeKey,
       128 + SIGABRT,
       ""},
      {"SIGSEGV",
       [](auto&, auto&) { return inBin("tallywick_exit_probe"); },
       {"TALLYWICK_PROBE=segv"},
       probeKey,
       128 + SIGSEGV,
       ""},
      {"SIGBUS",
       [](auto&, auto&) { return inBin("tallywick_exit_probe"); },
       {"TALLYWICK_PROBE=bus"},
       probeKey,
       128 + SIGBUS,
       ""},
      {"input at end of file",
       [](auto&, const DataFolder& spare) {
         // exec puts kelo in the script's place, so the status seen is kelo's own. Its input is at
         // end of file from the first read, which must end it with the same status as a SIGHUP,
         // without a key being sent.
         spare.write("start.sh", "#!/bin/sh\nexec " + inBin("kelo") + " </dev/null\n");
         std::filesystem::permissions(spare.file("start.sh"), std::filesystem::perms::owner_all);
         return spare.file("start.sh");
       },
       {},
       [](TmuxSession&) {},
       128 + SIGHUP,
       ""},
      {"a refused lock inside the chain",
       [](auto&, auto&) { return inBin("tallywick_exit_probe"); },
       {"TALLYWICK_PROBE=taken-folder"},
       probeKey,
       1,
       "Tallywick is already running in this folder."},
  };
  Tally tally("exit paths");
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    tally.begin();
    // Fresh folders for each ending, so no file left by one can affect the next; declared before
    // the session, they outlive it.
    DataFolder data, spare;
    writeBuiltDataFiles(data);
    TmuxSession session(data.path(), ending.program(data, spare), ending.environment);
    // A failed ASSERT in here leaves only the drive function, so the checks below still run for
    // this ending.
    ending.drive(session);
    EXPECT_EQ(session.waitForExit(std::chrono::seconds(10)), ending.status) << session.screen();
    EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
    // Looked for after the end, so the message has to be readable once the terminal is back with
    // the shell.
    if (!ending.saysAfter.empty()) {
      EXPECT_TRUE(session.waitForText(ending.saysAfter)) << session.screen();
    }
    tally.end();
  }
}

}  // namespace
}  // namespace tw::e2e
