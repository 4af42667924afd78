// Drives the real programs in a real terminal: a private tmux server with an
// 80 x 25 window, keys sent by name or as text, and the screen read back as
// cells with their colours (in our numbering, 0 black ... 6 brown, 7 white).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw::e2e {

// The folder of the built programs (TALLYWICK_PROGRAM_FOLDER when set).
std::string binFolder();

// A fresh data folder, removed afterwards (nothing else changes the current directory).
class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

struct ScreenCell {
  std::string ch = " ";  // one character, UTF-8
  int foreground = -1;   // -1: the terminal's default colour (nothing painted)
  int background = -1;
  bool blink = false;
};

class TmuxSession {
 public:
  // Starts `program` (a name in binFolder(), or a path) in the folder. `environment`
  // entries are "NAME=value" pairs set for the program.
  TmuxSession(const std::string& folder, const std::string& program, const std::vector<std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Key names as tmux knows them: "F1", "Escape", "Up", "BSpace", "Enter".
  void keys(const std::vector<std::string>& names);
  void key(const std::string& name) { keys({name}); }
  // Every key in one go, as a fast typist or a slow link delivers them (an
  // ESC then has no time of its own before the next key).
  void keysAtOnce(const std::vector<std::string>& names);
  void text(const std::string& literal);  // typed as it stands (a ";" is sent safely)

  // The screen now.
  std::vector<std::vector<ScreenCell>> cells() const;
  std::string row(int row) const;  // 1-based, trailing blanks dropped
  std::string screen() const;      // all rows, for failure messages
  bool shows(int row, int column, const std::string& text, int foreground, int background = 0) const;

  // Polls the screen until the predicate holds; false when the time ran out.
  bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit = std::chrono::seconds(5));
  bool waitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Waits for the program to end; its exit status, or nullopt after the limit.
  std::optional<int> waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // The process id of the program (the child of the pane's shell), or 0.
  int programPid() const;
  void resize(int columns, int rows);

  // The shell's terminal settings (stty -g) before the program started and after it ended.
  std::string sttyBefore() const;
  std::string sttyAfter() const;

 private:
  std::string tmux(const std::string& arguments) const;
  std::string server_;
  std::string statusFolder_;
};

}  // namespace tw::e2e
