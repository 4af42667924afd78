// What an in-process screen test runs on: a fresh folder, the memory terminal, a clock fixed at
// 12-23-2026 10:30:00, the test launcher and an unarmed FaultyFileSystem, with the Platform made of them.
#pragma once

#include "common/program/program.h"
#include "common/terminal/clock.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/memory_terminal.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_launcher.h"

namespace tw::test {

struct ScreenBench {
  // A new terminal, and a platform on it sharing the bench's clock, files and launcher, to run a
  // program again on a clean screen in the same folder: auto fresh = freshScreen(); then fresh.term, fresh.p.
  struct FreshScreen {
    explicit FreshScreen(ScreenBench& bench) : p{term, bench.clock, bench.faulty, bench.launcher} {}
    FreshScreen(const FreshScreen&) = delete;
    FreshScreen& operator=(const FreshScreen&) = delete;

    MemoryTerminal term;
    Platform p;
  };
  FreshScreen freshScreen() { return FreshScreen(*this); }

  TempFolder folder;
  MemoryTerminal term;
  FixedClock clock{2026, 12, 23};
  TestLauncher launcher;
  FaultyFileSystem faulty;  // acts as the real file system until armed
  Platform p{term, clock, faulty, launcher};
};

}  // namespace tw::test
