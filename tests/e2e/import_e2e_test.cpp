// kelo --import-roster as a teacher runs it from the shell: the preview
// changes nothing in the folder (byte for byte), --yes adds the students and
// kelo lists them in name order; refused while kelo runs in the folder; and
// every file-changing call of the import failed and crashed through the
// preloaded library, leaving the old roster or the new one and kelo starting
// cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/command_run.h"
#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

// kelo --import-roster in the data folder, its output kept in another folder
// (so that the data folder holds only what the import leaves).
CommandRun importIn(const DataFolder& data, const std::string& arguments, const std::vector<std::string>& env = {}) {
  DataFolder logs;
  std::string line = "cd " + shellQuoted(data.path()) + " && env";
  for (const std::string& entry : env) line += " " + shellQuoted(entry);
  line += " " + shellQuoted(binFolder() + "/kelo") + " --import-roster " + arguments + " >" +
          shellQuoted(logs.file("out")) + " 2>" + shellQuoted(logs.file("err"));
  int raw = std::system(line.c_str());
  CommandRun run;
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.status = 128 + WTERMSIG(raw);
  run.out = logs.read("out");
  run.err = logs.read("err");
  return run;
}

const std::string kClassList =
    "\xEF\xBB\xBFLast name;First name;Date of birth;Gender\r\n"
    "Zeller;Amy;2015-03-04;F\r\n"
    "Ávila;Bo;03/05/2015;male\r\n"
    "Baker;Al;;\r\n"  // on the roster already
    "Cole;Di;12/01/14;\r\n";

void classFolder(const DataFolder& data) {
  writeBuiltDataFiles(data);
  data.write("roster.dat", rosterFile({"Mann, Eve", "Baker, Al"}));
  data.write("class.csv", kClassList);
}

// The roster list's names in reading order (two columns from row 6).
std::vector<std::string> namesListed(const TmuxSession& session) {
  std::vector<std::string> names;
  for (int row = 6; row <= 23; ++row) {
    std::string text = session.row(row);
    for (size_t at = 0; at < text.size();) {
      size_t start = text.find_first_not_of(' ', at);
      if (start == std::string::npos) break;
      size_t end = text.find("  ", start);
      names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      at = end == std::string::npos ? text.size() : end;
    }
  }
  return names;
}

TEST(ImportEndToEnd, PreviewChangesNothingYesAddsAndKeloListsThemInNameOrder) {
  DataFolder data;
  classFolder(data);
  const auto before = folderPicture(data.path());

  CommandRun preview = importIn(data, "class.csv");
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_EQ(folderPicture(data.path()), before) << "the preview changed the folder";
  EXPECT_NE(preview.out.find("row 3: add \"Ávila, Bo\" to slot 4\n"), std::string::npos) << preview.out;
  EXPECT_NE(preview.out.find("row 4: skip \"Baker, Al\": already on the roster (slot 2)\n"), std::string::npos);
  EXPECT_NE(preview.out.find("3 to add, 1 already on the roster, 0 refused. Nothing was written"), std::string::npos)
      << preview.out;

  CommandRun yes = importIn(data, "class.csv --yes");
  ASSERT_EQ(yes.status, 0) << yes.err;
  EXPECT_EQ(yes.err, "");
  EXPECT_NE(yes.out.find("Added 3 students to roster.dat (slots 3 to 5); 1 already on the roster, 0 refused.\n"),
            std::string::npos)
      << yes.out;
  std::string roster = data.read("roster.dat");
  ASSERT_EQ(roster.size(), 36u * 193);
  EXPECT_EQ(roster.substr(2 * 193, 193), padded("Zeller, Amy", 40) + "03/04/15" + "F" + std::string(144, ' '));
  EXPECT_EQ(roster.substr(5 * 193), rosterFile().substr(5 * 193));

  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(logIn(session)) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("There are currently  5 students")) << session.screen();
  session.key("F1");
  ASSERT_TRUE(session.waitForText("F1 - Display Info")) << session.screen();
  // In name order, the accented name among the A's.
  EXPECT_EQ(namesListed(session),
            (std::vector<std::string>{"Ávila, Bo", "Baker, Al", "Cole, Di", "Mann, Eve", "Zeller, Amy"}))
      << session.screen();
}

TEST(ImportEndToEnd, RefusedWhileKeloRunsInTheFolder) {
  DataFolder data;
  classFolder(data);
  TmuxSession session(data.path(), "kelo");
  ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
  const std::string roster = data.read("roster.dat");
  CommandRun run = importIn(data, "class.csv --yes");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Tallywick is already running in this folder.\n");
  EXPECT_EQ(data.read("roster.dat"), roster);
}

int linesIn(const std::string& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// The real kelo with the preloaded library failing, or killing it at, each
// file-changing call of the import in turn.
TEST(ImportEndToEnd, EveryChangingCallFailedAndCrashedLeavesTheOldRosterOrTheNew) {
  const std::string shim = binFolder() + "/libtallywick_fault_shim.so";
  auto environment = [&](const std::string& log, int at, const std::string& kind) {
    return std::vector<std::string>{"LD_PRELOAD=" + shim, "TALLYWICK_FAULT_PROGRAM=kelo", "TALLYWICK_FAULT_LOG=" + log,
                                    "TALLYWICK_FAULT_AT=" + std::to_string(at), "TALLYWICK_FAULT_KIND=" + kind};
  };
  std::string before, after;
  int calls = 0;
  {
    DataFolder data, logs;
    classFolder(data);
    before = data.read("roster.dat");
    CommandRun run = importIn(data, "class.csv --yes", environment(logs.file("calls"), 0, "fail"));
    ASSERT_EQ(run.status, 0) << run.err;
    after = data.read("roster.dat");
    calls = linesIn(logs.file("calls"));
  }
  ASSERT_NE(before, after);
  ASSERT_GT(calls, 0);

  for (const std::string kind : {"fail", "crash"}) {
    Tally tally("fault shim, a roster import, " + kind);
    for (int call = 1; call <= calls; ++call) {
      SCOPED_TRACE(kind + " at call " + std::to_string(call));
      tally.begin();
      DataFolder data, logs;
      classFolder(data);
      CommandRun run = importIn(data, "class.csv --yes", environment(logs.file("calls"), call, kind));
      std::string now = data.read("roster.dat");
      EXPECT_TRUE(now == before || now == after) << "the roster is neither old nor new";
      if (kind == "crash") {
        EXPECT_EQ(run.status, 128 + SIGKILL);
      } else if (run.err.find("may not have been saved") == std::string::npos) {
        // Said as it is: added, or nothing added.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Nothing was added."), std::string::npos) << run.err;
        EXPECT_EQ(now, before);
      }
      // What the next start finds: a roster kelo takes.
      TmuxSession session(data.path(), "kelo");
      EXPECT_TRUE(logIn(session)) << session.screen();
      session.key("Escape");
      EXPECT_EQ(session.waitForExit(), 0);
      tally.end();
    }
  }
}

}  // namespace
}  // namespace tw::e2e
