/*
 * Runs a shell line inside the data folder, then reads its status and output back from files
 * there.
 */
#include "tests/e2e/command_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace tw::e2e {

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  // A single quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

CommandRun runIn(const DataFolder& data, const std::string& command) {
  // In a chain such as "a && b" the redirections catch the output of b alone.
  std::string line = "cd " + shellQuoted(data.path()) + " && " + command + " >.run.out 2>.run.err";
  int raw = std::system(line.c_str());
  CommandRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = data.read(".run.out");
  run.err = data.read(".run.err");
  return run;
}

}  // namespace tw::e2e
