/*
 * Hands a small state number from one program to the next through a file, with an environment
 * variable that says whether the file counts. ExecLauncher::start sets the variable and replaces
 * the process; the program started takes the mark once, and trustedRunState reads the file only
 * for a "tty:" mark. The state must therefore be written before a start by run state.
 */
#include "common/run_state.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tw {

// Text after the digits is ignored: " 2\r\n" gives 2, while "", "-1" and "7" give FreshStart.
RunState parseRunState(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  if (i < bytes.size() && bytes[i] == '+') ++i;
  size_t start = i;
  long value = 0;
  // Stopping at 1000 keeps a long row of digits from overflowing; the value is by then too large
  // to be accepted anyway.
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && value < 1000) {
    value = value * 10 + (bytes[i] - '0');
    ++i;
  }
  if (i == start || value > 3) return RunState::FreshStart;
  return static_cast<RunState>(value);
}

RunState readRunState(FileSystem& fs) {
  std::optional<std::string> bytes = readWholeFile(fs, kRunStateFile);
  return bytes ? parseRunState(*bytes) : RunState::FreshStart;
}

IoResult writeRunState(FileSystem& fs, RunState state) {
  std::string line = std::to_string(static_cast<int>(state)) + "\r\n";
  return replaceWholeFile(fs, kRunStateFile, line);
}

HandOverMark takeHandOverMark() {
  HandOverMark mark;
  const char* value = std::getenv(kHandOverVariable);
  if (value && (std::strncmp(value, "tty:", 4) == 0 || std::strncmp(value, "new:", 4) == 0)) {
    mark.present = true;
    mark.freshStart = value[0] == 'n';
    mark.shellState = value + 4;
  }
  ::unsetenv(kHandOverVariable);
  return mark;
}

RunState trustedRunState(FileSystem& fs, const HandOverMark& mark) {
  return mark.present && !mark.freshStart ? readRunState(fs) : RunState::FreshStart;
}

std::string programFolder() {
  char path[PATH_MAX];
  // readlink writes no ending zero, so the length it returns bounds the text.
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string full(path, static_cast<size_t>(length));
  size_t slash = full.rfind('/');
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

void ExecLauncher::start(std::string_view program, Resume resume) {
  std::string name(program);
  std::string path = programFolder() + "/" + name;
  std::string mark = (resume == Resume::ByRunState ? "tty:" : "new:") + term_.shellState();
  ::setenv(kHandOverVariable, mark.c_str(), 1);
  term_.prepareForHandOver();
  // execv discards whatever stdio still holds in its buffer.
  std::fflush(stdout);
  char* arguments[] = {name.data(), nullptr};
  ::execv(path.c_str(), arguments);
  // Reached only when execv failed; errno is kept before the calls below can change it.
  int reason = errno;
  ::unsetenv(kHandOverVariable);
  term_.shutdown();
  std::fprintf(stderr, "Tallywick cannot start %s (%s): %s\n", name.c_str(), path.c_str(), std::strerror(reason));
  std::exit(127);
}

}  // namespace tw
