#include "common/terminal/clock.h"

#include <time.h>

#include <cstdio>

namespace tw {

namespace {

class SystemClock final : public Clock {
 public:
  // The time shown and the wait until the next second both come from
  // CLOCK_REALTIME: time() reads a coarser clock that turns a few
  // milliseconds late, so a wait timed to the second would wake to the old
  // second and show it for a whole second more.
  std::tm now() const override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
  }
  int msToNextSecond() const override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    int ms = 1000 - static_cast<int>(now.tv_nsec / 1000000);
    return ms < 1 ? 1 : ms > 1000 ? 1000 : ms;
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

std::string Clock::date() const {
  std::tm t = now();
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return text;
}

std::string Clock::time() const {
  std::tm t = now();
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
  set(year, month, day, hour, minute, second);
}

void FixedClock::set(int year, int month, int day, int hour, int minute, int second) {
  now_ = std::tm{};
  now_.tm_year = year - 1900;
  now_.tm_mon = month - 1;
  now_.tm_mday = day;
  now_.tm_hour = hour;
  now_.tm_min = minute;
  now_.tm_sec = second;
  std::tm copy = now_;
  timegm(&copy);  // fills the weekday and day of the year
  now_.tm_wday = copy.tm_wday;
  now_.tm_yday = copy.tm_yday;
}

}  // namespace tw
