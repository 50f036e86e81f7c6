// A sleeper that waits for nothing and records every pause it was asked for.
#pragma once

#include <chrono>
#include <vector>

#include "pc_clock.h"

namespace reefdesk::test {

class TRecordingSleeper final : public TSleeper {
 public:
  explicit TRecordingSleeper(std::vector<std::chrono::milliseconds>& sleeps) : FSleeps(sleeps) {}
  void Sleep(std::chrono::milliseconds duration) override { FSleeps.push_back(duration); }

 private:
  std::vector<std::chrono::milliseconds>& FSleeps;
};

}  // namespace reefdesk::test
