#include "common/program/program.h"

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "common/records/data_folder.h"

namespace tw {

std::optional<int> handleArguments(int argc, char** argv, const ProgramInfo& info) {
  if (argc <= 1) return std::nullopt;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("Usage: %s\n%s%s\nTallywick keeps its data files in the current directory%s.\n", info.name,
                info.moreUsage ? info.moreUsage : "", info.summary, info.moreUsage ? "" : " and takes no arguments");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Tallywick) %s\n", info.name, TALLYWICK_VERSION);
    return 0;
  }
  std::fprintf(stderr, "%s: unexpected argument '%s'\nTry '%s --help'.\n", info.name, argv[1], info.name);
  return 2;
}

namespace {

// Gives the terminal back first when this program is inside a hand-over
// chain: the previous program left it raw, and the message must be readable.
void refuse(const HandOverMark& mark, const std::string& message) {
  if (mark.present) openRealTerminal(mark.shellState)->shutdown();
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramInfo& info, const std::function<int(Platform&, RunState)>& body) {
  if (std::optional<int> status = handleArguments(argc, argv, info)) return *status;
  // A file grown past the size limit: the write fails (EFBIG) and the screen
  // says the change was not saved, rather than the program being killed.
  ::signal(SIGXFSZ, SIG_IGN);

  HandOverMark mark = takeHandOverMark();
  FolderLockResult lock = lockDataFolder();
  if (lock.outcome == FolderLock::HeldElsewhere) {
    refuse(mark, "Tallywick is already running in this folder.");
    return 1;
  }
  // Without the lock, only a folder where nothing can be changed is safe.
  if (lock.outcome == FolderLock::Failed && !folderIsReadOnly()) {
    refuse(mark, std::string("Tallywick cannot lock this folder: ") + std::strerror(lock.errorNumber));
    return 1;
  }
  FileSystem& fs = realFileSystem();
  std::unique_ptr<Terminal> term = openRealTerminal(mark.shellState);
  // Before any data file is read. With the terminal open, a failure still
  // gives the shell its own terminal modes back (inside a hand-over chain the
  // modes found at start are the previous program's).
  if (IoResult failed = finishInterruptedReset(fs)) {
    term->shutdown();
    std::fprintf(stderr, "%s\n", failed->message().c_str());
    return 1;
  }
  ExecLauncher launcher(*term);
  Platform platform{*term, systemClock(), fs, launcher};
  int status;
  try {
    status = body(platform, trustedRunState(fs, mark));
  } catch (const std::exception& error) {
    // Every record write was whole and synced when it was made: what is on
    // disk is sound. The terminal goes back before the message is written.
    term->shutdown();
    std::fprintf(stderr, "%s ended on an internal error: %s\n", info.name, error.what());
    return 1;
  }
  term->shutdown();
  return status;
}

std::optional<int> startCommand(CommandChanges changes) {
  ::signal(SIGXFSZ, SIG_IGN);
  FolderLockResult lock = lockDataFolder();
  if (lock.outcome == FolderLock::HeldElsewhere) {
    std::fprintf(stderr, "Tallywick is already running in this folder.\n");
    return 1;
  }
  if (changes == CommandChanges::Nothing) return std::nullopt;
  if (lock.outcome == FolderLock::Failed) {
    std::fprintf(stderr, "Tallywick cannot lock this folder: %s\n", std::strerror(lock.errorNumber));
    return 1;
  }
  if (IoResult failed = finishInterruptedReset(realFileSystem())) {
    std::fprintf(stderr, "%s\n", failed->message().c_str());
    return 1;
  }
  return std::nullopt;
}

}  // namespace tw
