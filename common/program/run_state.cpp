/*
 * Passes a run state from one program of the set to the next, through a file or the environment,
 * and replaces the running process with execv. The receiving side calls takeHandOverMark once,
 * because that call erases the variables it reads, and gives the result to trustedRunState, which
 * chooses between the mark, the file and FreshStart. A state held in g_carried joins the two
 * sides: what arrived with one hand-over leaves with the next.
 */
#include "common/program/run_state.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tw {

RunState parseRunState(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  if (i < bytes.size() && bytes[i] == '+') ++i;
  size_t start = i;
  long value = 0;
  // The limit on value ends the loop long before a long could overflow: "99999" stops at 9999,
  // which is then refused as above 3.
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && value < 1000) {
    value = value * 10 + (bytes[i] - '0');
    ++i;
  }
  // No digit read leaves i at start, as with "" or "-1". Whatever follows the digits is ignored,
  // so "2\r\n" gives 2.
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

namespace {
// Empty until a state is received or set; nothing here clears it afterwards.
std::optional<RunState> g_carried;
}

void carryRunState(RunState state) { g_carried = state; }

HandOverMark takeHandOverMark() {
  HandOverMark mark;
  const char* value = std::getenv(kHandOverVariable);
  // Both prefixes are four characters long, so the first letter tells them apart and the rest is
  // the shell state. Any other value counts as no mark.
  if (value && (std::strncmp(value, "tty:", 4) == 0 || std::strncmp(value, "new:", 4) == 0)) {
    mark.present = true;
    mark.freshStart = value[0] == 'n';
    mark.shellState = value + 4;
    // A carried state means something only inside the chain.
    if (const char* carried = std::getenv(kCarriedRunStateVariable); carried && *carried) {
      mark.carried = parseRunState(carried);
      carryRunState(*mark.carried);
    }
  }
  ::unsetenv(kHandOverVariable);
  ::unsetenv(kCarriedRunStateVariable);
  return mark;
}

RunState trustedRunState(FileSystem& fs, const HandOverMark& mark) {
  // A "new:" mark is decided here, before a carried state or the file is looked at.
  if (!mark.present || mark.freshStart) return RunState::FreshStart;
  return mark.carried ? *mark.carried : readRunState(fs);
}

std::optional<std::string> folderOfLink(const std::string& link) {
  // Grown until the whole target fits: a path is never cut short.
  std::string target(256, '\0');
  for (;;) {
    ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0) return std::nullopt;
    // readlink cuts a long target without an error, so only a length below the buffer size proves
    // it whole; exactly 256 bytes means another try with 512.
    if (static_cast<size_t>(length) < target.size()) {
      target.resize(static_cast<size_t>(length));
      break;
    }
    if (target.size() > (1u << 20)) return std::nullopt;
    target.resize(target.size() * 2);
  }
  size_t slash = target.rfind('/');
  if (target[0] != '/' || slash == std::string::npos) return std::nullopt;
  // "/opt/set/kelo" gives "/opt/set"; "/kelo" has its only slash at 0 and gives "/" rather than an
  // empty string.
  return slash == 0 ? std::string("/") : target.substr(0, slash);
}

std::optional<std::string> programFolder() { return folderOfLink("/proc/self/exe"); }

void ExecLauncher::start(std::string_view program, Resume resume) {
  std::string name(program);
  std::optional<std::string> folder = programFolder();
  std::string path = folder ? (*folder == "/" ? "/" : *folder + "/") + name : std::string();
  // Ends the process, so the steps after a call to it rely on its check having passed.
  auto refuse = [&](const char* reason) {
    term_.shutdown();
    if (path.empty())
      std::fprintf(stderr, "Tallywick cannot start %s: %s\n", name.c_str(), reason);
    else
      std::fprintf(stderr, "Tallywick cannot start %s (%s): %s\n", name.c_str(), path.c_str(), reason);
    std::exit(127);
  };
  // Never a guess: a program found anywhere but beside this one could be
  // anything.
  if (!folder) refuse("the folder of the running program cannot be found");
  if (path.size() >= PATH_MAX) refuse(std::strerror(ENAMETOOLONG));
  std::string mark = (resume == Resume::ByRunState ? "tty:" : "new:") + term_.shellState();
  ::setenv(kHandOverVariable, mark.c_str(), 1);
  if (g_carried && resume == Resume::ByRunState)
    ::setenv(kCarriedRunStateVariable, std::to_string(static_cast<int>(*g_carried)).c_str(), 1);
  // The terminal is prepared and stdout flushed before execv, which would discard output still
  // buffered in this process.
  term_.prepareForHandOver();
  std::fflush(stdout);
  char* arguments[] = {name.data(), nullptr};
  ::execv(path.c_str(), arguments);
  // Reached only when execv failed. errno is saved first because the calls that follow may change
  // it.
  int reason = errno;
  ::unsetenv(kHandOverVariable);
  ::unsetenv(kCarriedRunStateVariable);
  refuse(std::strerror(reason));
}

}  // namespace tw
