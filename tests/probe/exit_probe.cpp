// A program of the set's own make, for the exit-path tests: it starts as
// every program does (runProgram), shows "probe ready", waits for a key, and
// then ends the way TALLYWICK_PROBE names, so that each way of ending can be
// seen to give the shell its terminal back.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "common/program/program.h"

namespace {

// Lets go of the chain's lock and has another process take the folder, then
// hands over: the next program finds the folder taken, inside the chain.
[[noreturn]] void handOverIntoATakenFolder(tw::Platform& p) {
  if (const char* held = std::getenv("TALLYWICK_LOCK_FD")) ::flock(std::atoi(held), LOCK_UN);
  int ready[2];
  if (::pipe(ready) != 0) std::abort();
  if (::fork() == 0) {
    int own = ::open(".", O_RDONLY | O_DIRECTORY);
    if (own < 0 || ::flock(own, LOCK_EX) != 0) ::_exit(1);
    char taken = 'x';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    ::sleep(10);
    ::_exit(0);
  }
  char taken = 0;
  if (::read(ready[0], &taken, 1) != 1) std::abort();
  p.launcher.handOver("kelo1");
}

}  // namespace

int main(int argc, char** argv) {
  const char* named = std::getenv("TALLYWICK_PROBE");
  const std::string how = named ? named : "";
  return tw::runProgram(argc, argv, {"exit_probe", "Ends as TALLYWICK_PROBE says."},
                        [&](tw::Platform& p, tw::RunState) {
                          p.term.clear();
                          p.term.writeAt(1, 1, "probe ready");
                          p.term.nextKey();
                          if (how == "throw") throw std::runtime_error("the probe threw");
                          if (how == "terminate") std::terminate();
                          if (how == "abort") std::abort();
                          if (how == "segv") ::raise(SIGSEGV);
                          if (how == "bus") ::raise(SIGBUS);
                          if (how == "taken-folder") handOverIntoATakenFolder(p);
                          return 0;
                        });
}
