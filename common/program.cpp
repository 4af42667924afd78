#include "common/program.h"

#include <cstdio>
#include <cstring>

#include "common/data_folder.h"

namespace tw {

std::optional<int> handleArguments(int argc, char** argv, const ProgramInfo& info) {
  if (argc <= 1) return std::nullopt;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("Usage: %s\n%s%s\nTallywick keeps its data files in the current directory%s.\n", info.name,
                info.moreUsage ? info.moreUsage : "", info.summary,
                info.moreUsage ? "" : " and takes no arguments");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Tallywick) %s\n", info.name, TALLYWICK_VERSION);
    return 0;
  }
  std::fprintf(stderr, "%s: unexpected argument '%s'\nTry '%s --help'.\n", info.name, argv[1], info.name);
  return 2;
}

int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<int(Platform&, RunState)>& body) {
  if (std::optional<int> status = handleArguments(argc, argv, info)) return *status;

  HandOverMark mark = takeHandOverMark();
  if (lockDataFolder() == FolderLock::HeldElsewhere) {
    std::fprintf(stderr, "Tallywick is already running in this folder.\n");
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
  int status = body(platform, trustedRunState(fs, mark));
  term->shutdown();
  return status;
}

}  // namespace tw
