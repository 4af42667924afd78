// The programs in a real terminal: hand-over, colours as the terminal shows
// them, and the shell's terminal given back as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

TEST(FoundationEndToEnd, GradeProgramStartedByHandLandsInMainProgram) {
  DataFolder data;
  data.write("kelo.sta", "1\r\n");  // left over from a run that never ended cleanly
  data.write("roster.dat", rosterFile());
  data.write("setup.kel", std::string(5, '\x01'));  // an empty access password
  TmuxSession session(data.path(), "kelo1");
  // kelo asks for the password: the "1" left in the file is not trusted.
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitForText("Enter access password:")) << session.screen();
  session.key("Enter");
  ASSERT_TRUE(session.waitForText("ESC - Exit Program")) << session.screen();
  // ESC ends the chain, and the shell gets its own terminal modes back, not
  // the raw ones kelo inherited from kelo1.
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

TEST(FoundationEndToEnd, FrameColoursAndShellModesAsTheTerminalShowsThem) {
  DataFolder data;
  data.write("setup.kel", std::string(5, '\x01'));  // an empty access password
  data.write("roster.dat", rosterFile());
  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  session.text("x");
  ASSERT_TRUE(session.waitForText("Enter access password:")) << session.screen();
  session.key("Enter");
  ASSERT_TRUE(session.waitUntil([&] { return session.shows(1, 35, "Tallywick", 2); })) << session.screen();
  EXPECT_TRUE(session.waitUntil([&] { return session.row(1).size() == 78; })) << "the clock at columns 71-78";
  auto cells = session.cells();
  // Black is painted, not left to the terminal's default.
  EXPECT_EQ(cells[10][10].background, 0);
  session.key("Escape");
  ASSERT_TRUE(session.waitForExit().has_value());
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

}  // namespace
}  // namespace tw::e2e

namespace tw::e2e {
namespace {

std::string runCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int raw = ::pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

TEST(FoundationEndToEnd, AProgramThatCannotBeFoundIsNamedAndTheTerminalGivenBack) {
  DataFolder data;
  DataFolder lonely;  // a folder holding kelo1 without kelo beside it
  std::filesystem::copy_file(binFolder() + "/kelo1", lonely.file("kelo1"));
  TmuxSession session(data.path(), lonely.file("kelo1"), {"TALLYWICK_HANDOVER=tty:"});
  EXPECT_EQ(session.waitForExit(), 127);
  EXPECT_TRUE(session.waitForText("Tallywick cannot start kelo (" + lonely.file("kelo") + ")")) << session.screen();
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

TEST(FoundationEndToEnd, OneProgramAtATimePerDataFolder) {
  DataFolder data;
  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Tallywick"));
  int status = 0;
  std::string said = runCommand("cd '" + data.path() + "' && " + binFolder() + "/kelo2 2>&1 </dev/null", &status);
  EXPECT_EQ(said, "Tallywick is already running in this folder.\n");
  EXPECT_NE(status, 0);
  session.key("Escape");  // past the splash
  session.key("Escape");  // ESC at the password ends the program
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(FoundationEndToEnd, TerminationGivesTheTerminalBack) {
  DataFolder data;
  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Tallywick"));
  int pid = 0;
  ASSERT_TRUE(session.waitUntil([&] { return (pid = session.programPid()) > 0; }));
  ::kill(pid, SIGTERM);
  EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
  EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
}

TEST(FoundationEndToEnd, ASmallWindowAsksForMoreRoomAndTheScreenComesBack) {
  DataFolder data;
  TmuxSession session(data.path(), "kelo");
  auto splashShown = [&] {
    return session.shows(24, 29, "Press any key to begin", 6) && session.shows(9, 35, "Tallywick", 2);
  };
  ASSERT_TRUE(session.waitUntil(splashShown)) << session.screen();
  session.resize(60, 20);
  EXPECT_TRUE(session.waitForText("Please make this window at least 80 x 25.")) << session.screen();
  session.resize(80, 25);
  EXPECT_TRUE(session.waitUntil(splashShown)) << session.screen();
  session.key("Escape");
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace tw::e2e
