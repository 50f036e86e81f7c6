// A clock that moves only when told to: sleeping advances it at once, so code
// that waits runs instantly and exactly in tests.
#pragma once

#include <algorithm>

#include "line/clock.h"

namespace krymsbus {

class VirtualClock final : public Clock, public Sleeper {
 public:
  explicit VirtualClock(std::int64_t startMs = 0) : nowUs_(startMs * 1000) {}
  std::int64_t NowUs() override { return nowUs_; }
  void SleepMs(std::int64_t ms) override { nowUs_ += std::max<std::int64_t>(ms, 0) * 1000; }
  // Moves the clock forward to atMs (or atUs); never backward.
  void AdvanceTo(std::int64_t atMs) { AdvanceToUs(atMs * 1000); }
  void AdvanceToUs(std::int64_t atUs) { nowUs_ = std::max(nowUs_, atUs); }

 private:
  std::int64_t nowUs_;
};

}  // namespace krymsbus
