// A kelo command run from the shell in a data folder, its status and output
// kept for the test to read.
#pragma once

#include <string>

#include "tests/e2e/tmux_session.h"

namespace tw::e2e {

// The text as one word for the shell, whatever it holds.
std::string shellQuoted(const std::string& text);

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Runs a command in the data folder, its output kept beside the data files.
CommandRun runIn(const DataFolder& data, const std::string& command);

}  // namespace tw::e2e
