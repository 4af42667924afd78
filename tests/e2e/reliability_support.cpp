/*
 * Drives kelo through its first run in tmux, keeps the data files that run leaves in memory, and
 * writes them into the folder a test hands over. Around that stand the matching login, a
 * comparable snapshot of a folder, and two ways to start a program differently: through a shell
 * script or under another uid. Tally works by difference: begin notes how many failures the
 * current test has so far and end compares that with a fresh count, so the two calls must bracket
 * each case.
 */
#include "tests/e2e/reliability_support.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw::e2e {

namespace {
const char* const kDataFileNames[] = {"roster.dat", "attend.dat", "grades.idx", "grades.dat"};
}

const std::map<std::string, std::string>& builtDataFiles() {
  // The first test that asks does the building, so a failed expectation in here counts against
  // that test.
  static const std::map<std::string, std::string> files = [] {
    DataFolder data;
    data.write("setup.kel", std::string(5, '\x01'));
    {
      // The inner scope ends the session, and the tmux server with it, before the files are read
      // below.
      TmuxSession session(data.path(), "kelo");
      EXPECT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
      session.text("x");
      EXPECT_TRUE(session.waitForText("Enter access password:")) << session.screen();
      session.key("Enter");
      EXPECT_TRUE(session.waitForText("Press any key to create them.")) << session.screen();
      session.text("x");
      EXPECT_TRUE(session.waitForText("ESC - Exit Program", std::chrono::seconds(10))) << session.screen();
      session.key("Escape");
      EXPECT_EQ(session.waitForExit(), 0);
    }
    std::map<std::string, std::string> built;
    for (const char* name : kDataFileNames) built[name] = data.read(name);
    built["setup.kel"] = data.read("setup.kel");
    return built;
  }();
  return files;
}

void writeBuiltDataFiles(const DataFolder& folder) {
  for (const auto& [name, bytes] : builtDataFiles()) folder.write(name, bytes);
}

bool logIn(TmuxSession& session) {
  if (!session.waitForText("Press any key to begin")) return false;
  session.text("x");
  if (!session.waitForText("Enter access password:")) return false;
  session.key("Enter");
  return session.waitForText("ESC - Exit Program");
}

std::map<std::string, std::string> folderPicture(const std::string& folder) {
  std::map<std::string, std::string> picture;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::ostringstream text;
    // The mask keeps the file type and the rwx bits and drops setuid, setgid and sticky. A regular
    // file of mode 0600 with 12 bytes starts as "100600 12"; lstat makes a symbolic link show as
    // itself.
    text << std::oct << (info.st_mode & 0170777) << std::dec << " " << info.st_size;
    if (S_ISREG(info.st_mode) && info.st_size < (1 << 20)) {
      std::ifstream in(entry.path(), std::ios::binary);
      text << " " << std::string(std::istreambuf_iterator<char>(in), {});
    }
    picture[entry.path().filename().string()] = text.str();
  }
  return picture;
}

Script::Script(const std::string& lines, const std::string& program, const std::string& through,
               const std::string& folder) {
  path_ = folder_.file("start.sh");
  // With exec the program takes over the shell's process, so its exit status and pid are what the
  // session sees.
  folder_.write("start.sh", "#!/bin/sh\n" + lines + "\nexec " + (through.empty() ? "" : through + " ") + folder + "/" +
                                program + "\n");
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

AsAnotherUser::AsAnotherUser() : folder_(binFolder()) {
  if (::geteuid() != 0) return;
  if (std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    skipReason_ = "running as root, and there is no setpriv to run the program as another user";
    return;
  }
  struct passwd* nobody = ::getpwnam("nobody");
  if (!nobody) {
    skipReason_ = "running as root, and there is no user nobody to run the program as";
    return;
  }
  // Changing uid and gid alone would leave root's supplementary groups in place, hence
  // --clear-groups.
  through_ = "setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid) +
             " --clear-groups";
  copies_.emplace();
  folder_ = copies_->path();
  namespace fs = std::filesystem;
  // The programs, and the module kelo makes its documents with.
  for (const char* program : {"kelo", "kelo1", "kelo2", "kelodb", "libkelo_documents.so"})
    fs::copy_file(binFolder() + "/" + program, folder_ + "/" + program);
  // The temporary folder starts with mode 0700, which would keep the other user out.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

int Tally::failuresSoFar() {
  // There is a current test only while one runs, so begin and end belong inside a test body.
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  for (int i = 0; i < result->total_part_count(); ++i)
    if (result->GetTestPartResult(i).failed()) ++failures;
  return failures;
}

void Tally::begin() { before_ = failuresSoFar(); }

void Tally::end() {
  ++tried_;
  // A case counts once however many assertions fail: from 2 failures before to 5 after adds one.
  if (failuresSoFar() > before_) ++failed_;
}

Tally::~Tally() { std::printf("%s: %d cases tried, %d failures\n", name_.c_str(), tried_, failed_); }

}  // namespace tw::e2e
