// What every program of the set does before its first screen, and the
// platform (terminal, clock, files, hand-over) its screens are given.
#pragma once

#include <functional>

#include "common/program/run_state.h"
#include "common/records/record_file.h"
#include "common/terminal/clock.h"
#include "common/terminal/terminal.h"

namespace tw {

struct Platform {
  Terminal& term;
  const Clock& clock;
  FileSystem& fs;
  Launcher& launcher;
};

struct ProgramInfo {
  const char* name;     // "kelo"
  const char* summary;  // one line for --help
  // Further usage lines for --help (each ended by a newline), when the
  // program takes arguments of its own before runProgram.
  const char* moreUsage = nullptr;
};

// --help and --version print one short text (status 0); any other argument
// is an error (status 2). Gives the status to exit with, or nullopt to run.
std::optional<int> handleArguments(int argc, char** argv, const ProgramInfo& info);

// The common start: arguments; the hand-over mark; one program per data
// folder; a reset that a crash interrupted is finished; the terminal; the
// run state (trusted only inside a hand-over chain). Then the program's body
// runs; its result is the exit status, and the terminal is given back as the
// shell had it, however the program ends.
int runProgram(int argc, char** argv, const ProgramInfo& info, const std::function<int(Platform&, RunState)>& body);

// What a command of kelo (kelo --export and the like, run without the
// terminal) does before it reads a data file: a file that would grow past the
// size limit fails with a message instead of killing the command, and one
// program per data folder. A command that only reads may run unlocked where
// no lock can be had; one that changes data files may not, and first finishes
// a reset that a crash interrupted. Gives the status to exit with when the
// command must not run (the reason is on standard error), nullopt to go on.
enum class CommandChanges { Nothing, DataFiles };
std::optional<int> startCommand(CommandChanges changes);

}  // namespace tw
