// "kelo.sta", the one number that tells a started program why it runs and
// tells kelo where to resume, and the hand-over from one program to another.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/records/record_file.h"
#include "common/terminal/terminal.h"

namespace tw {

enum class RunState { FreshStart = 0, FromMainMenu = 1, CreateDatabases = 2, FromRosterMaintenance = 3 };

constexpr const char* kRunStateFile = "kelo.sta";

// The file's bytes as a run state: leading blanks skipped, then a number;
// anything that is not a number from 0 to 3 reads as FreshStart.
RunState parseRunState(std::string_view bytes);
// A missing, empty or unreadable file reads as FreshStart.
RunState readRunState(FileSystem& fs);
// Writes the number followed by CR LF ("0\r\n"), replacing the file whole.
IoResult writeRunState(FileSystem& fs, RunState state);

// The mark a hand-over leaves for the program it starts. Only a program that
// finds it trusts the run-state file: one started any other way (from the
// shell, after the terminal was closed mid-run) acts as if the file held 0.
struct HandOverMark {
  bool present = false;
  bool freshStart = false;  // the program that handed over was itself not trusted
  std::string shellState;   // the shell's terminal modes, for the last program to restore
  // The run state carried by the hand-over itself, in a folder where
  // "kelo.sta" cannot be written (a read-only archive of last year's records).
  std::optional<RunState> carried;
};
constexpr const char* kHandOverVariable = "TALLYWICK_HANDOVER";
constexpr const char* kCarriedRunStateVariable = "TALLYWICK_RUN_STATE";
// From now on every hand-over of this program carries the run state with it,
// for the started program to act on in place of the file's. A program that
// received a carried state passes it on in the same way.
void carryRunState(RunState state);
// Reads the mark and removes it from the environment, so that nothing this
// program starts in other ways inherits it.
HandOverMark takeHandOverMark();
// The run state this program acts on.
RunState trustedRunState(FileSystem& fs, const HandOverMark& mark);

// How the started program is to take the run-state file.
enum class Resume {
  ByRunState,   // the file holds what the chain wrote: act on it
  AsFreshStart  // this program was not started from the chain: the file may be stale
};

// Ends this program and starts another of the set in its place.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // program: "kelo", "kelo1", "kelo2" or "kelodb". Never returns.
  [[noreturn]] void handOver(std::string_view program, Resume resume = Resume::ByRunState) {
    start(program, resume);
    std::abort();  // start() ends the program (or throws, in tests)
  }

 protected:
  virtual void start(std::string_view program, Resume resume) = 0;
};

// The real hand-over: execv of the program found in the folder of the running
// executable (never the current directory, where a dropped file could be run),
// on the same screen. When the program cannot be started, the terminal is
// given back, a message names the program, the path and the reason, and this
// program ends with status 127.
class ExecLauncher final : public Launcher {
 public:
  explicit ExecLauncher(Terminal& term) : term_(term) {}

 protected:
  void start(std::string_view program, Resume resume) override;

 private:
  Terminal& term_;
};

// The folder the running program was started from (from /proc/self/exe);
// nullopt when it cannot be told. folderOfLink: the folder of a symbolic
// link's target, read whole however long it is (nullopt when unreadable or
// not an absolute path).
std::optional<std::string> programFolder();
std::optional<std::string> folderOfLink(const std::string& link);

}  // namespace tw
