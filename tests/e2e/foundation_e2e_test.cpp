// The programs in a real terminal: hand-over, colours as the terminal shows
// them, and the shell's terminal given back as it was.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// A roster of 36 empty slots, so that kelo opens its main menu.
std::string emptyRoster() {
  std::string bytes;
  for (int slot = 1; slot <= 36; ++slot) {
    std::string name = "Student " + std::string(slot < 10 ? " " : "") + std::to_string(slot);
    bytes += name + std::string(193 - name.size(), ' ');
  }
  return bytes;
}

TEST(FoundationEndToEnd, GradeProgramStartedByHandLandsInMainProgram) {
  DataFolder data;
  data.write("kelo.sta", "1\r\n");  // left over from a run that never ended cleanly
  data.write("roster.dat", emptyRoster());
  TmuxSession session(data.path(), "kelo1");
  ASSERT_TRUE(session.waitForText("Tallywick")) << session.screen();
  // kelo runs the chain from here: ESC ends it.
  session.key("Escape");
  EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

TEST(FoundationEndToEnd, FrameColoursAndShellModesAsTheTerminalShowsThem) {
  DataFolder data;
  data.write("setup.kel", std::string(5, '\x01'));  // an empty access password
  data.write("roster.dat", emptyRoster());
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
