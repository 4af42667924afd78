// A launcher for tests: it records which program a screen handed over to and
// ends the run there by throwing HandedOver.
#pragma once

#include <string>
#include <string_view>

#include "common/run_state.h"

namespace tw::test {

struct HandedOver {
  std::string program;
};

class TestLauncher final : public Launcher {
 public:
  const std::string& last() const { return last_; }

 protected:
  void start(std::string_view program) override {
    last_ = std::string(program);
    throw HandedOver{last_};
  }

 private:
  std::string last_;
};

}  // namespace tw::test
