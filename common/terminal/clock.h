// The date and time of day as the screens show them.
#pragma once

#include <ctime>
#include <string>

namespace tw {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::tm now() const = 0;
  // Milliseconds until the clock next shows a new second (1 to 1000).
  virtual int msToNextSecond() const = 0;

  std::string date() const;  // "MM-DD-YYYY"
  std::string time() const;  // "hh:mm:ss", 24-hour
};

Clock& systemClock();

// A clock that always says the same time (for tests).
class FixedClock final : public Clock {
 public:
  // month 1-12
  FixedClock(int year, int month, int day, int hour = 10, int minute = 30, int second = 0);
  std::tm now() const override { return now_; }
  int msToNextSecond() const override { return 1000; }
  void set(int year, int month, int day, int hour = 10, int minute = 30, int second = 0);

 private:
  std::tm now_{};
};

}  // namespace tw
