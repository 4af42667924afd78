// What the end-to-end fault tables share: a folder of data files as the
// programs build them, the login, a picture of a folder to see that nothing
// changed, scripts to start a program in an unusual way, and the tally each
// table ends with.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace tw::e2e {

// The four data files as kelodb builds them on first use, beside a setup
// file with an empty password. Built once per test process, through the
// programs themselves.
const std::map<std::string, std::string>& builtDataFiles();
void writeBuiltDataFiles(const DataFolder& folder);

// From the splash to the main menu (the password of builtDataFiles: none).
bool logIn(TmuxSession& session);

// Every entry of a folder: its type, size and, for small regular files, the bytes.
std::map<std::string, std::string> folderPicture(const std::string& folder);

// A shell script in its own folder that starts a program of the set after the
// given lines, through `through` when set (a command that runs another).
class Script {
 public:
  // The program is taken from `folder` (the build's own unless said).
  Script(const std::string& lines, const std::string& program, const std::string& through = "",
         const std::string& folder = binFolder());
  const std::string& path() const { return path_; }

 private:
  DataFolder folder_;
  std::string path_;
};

// Running a program as another user (as root: the user nobody, through
// setpriv). That user may not be able to enter the build folder (a checkout in
// a home folder of mode 0700), so the four programs are copied into a fresh
// folder under the system's temporary folder that anyone may enter; they find
// one another beside themselves. `skipReason` is set, and nothing copied,
// when there is no other user to be had.
class AsAnotherUser {
 public:
  AsAnotherUser();
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;
  // Empty when this process is not root: the program runs as this user.
  const std::string& through() const { return through_; }
  const std::string& programFolder() const { return folder_; }
  const std::string& skipReason() const { return skipReason_; }

 private:
  std::string through_;
  std::string folder_;
  std::string skipReason_;
  std::optional<DataFolder> copies_;
};

// Counts a table's cases and the ones that failed, and prints one line at the end:
// "<name>: N cases tried, M failures".
class Tally {
 public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  ~Tally();
  // Call before a case; its failures are the test's failures from then on.
  void begin();
  void end();

 private:
  static int failuresSoFar();
  std::string name_;
  int tried_ = 0;
  int failed_ = 0;
  int before_ = 0;
};

}  // namespace tw::e2e
