// The system clock: the time it shows has turned when a wait timed by
// msToNextSecond() ends, so the clock on the screen is never a second behind.
#include "common/terminal/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tw {
namespace {

TEST(SystemClock, TheTimeShownHasTurnedWhenTheWaitForTheNextSecondEnds) {
  const Clock& clock = systemClock();
  for (int round = 1; round <= 5; ++round) {
    // Read well inside a second: just after the turn, a lagging clock would
    // still show the second before, and a lagging time would then be
    // compared with a lagging one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string before = clock.time();
    // The wait as the clock wait times it.
    std::this_thread::sleep_for(std::chrono::milliseconds(clock.msToNextSecond()));
    EXPECT_NE(clock.time(), before) << "round " << round << ": woke to the old second";
  }
}

}  // namespace
}  // namespace tw
