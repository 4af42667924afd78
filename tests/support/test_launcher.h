// A launcher for tests: it records which program a screen handed over to and
// ends the run there by throwing HandedOver.
#pragma once

#include <string>
#include <string_view>

#include "common/program/run_state.h"

namespace tw::test {

struct HandedOver {
  std::string program;
  Resume resume = Resume::ByRunState;
};

class TestLauncher final : public Launcher {
 public:
  const std::string& last() const { return last_; }
  Resume lastResume() const { return resume_; }

 protected:
  void start(std::string_view program, Resume resume) override {
    last_ = std::string(program);
    resume_ = resume;
    throw HandedOver{last_, resume};
  }

 private:
  std::string last_;
  Resume resume_ = Resume::ByRunState;
};

}  // namespace tw::test
