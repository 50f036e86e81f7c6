// A clock that moves only when told to: sleeping advances it at once, so code
// that waits runs instantly and exactly in tests.
#pragma once

#include <algorithm>

#include "line/clock.h"

namespace krymsbus {

class VirtualClock final : public Clock, public Sleeper {
 public:
  explicit VirtualClock(std::int64_t startMs = 0) : nowMs_(startMs) {}
  std::int64_t NowMs() override { return nowMs_; }
  void SleepMs(std::int64_t ms) override { nowMs_ += std::max<std::int64_t>(ms, 0); }
  // Moves the clock forward to atMs; never backward.
  void AdvanceTo(std::int64_t atMs) { nowMs_ = std::max(nowMs_, atMs); }

 private:
  std::int64_t nowMs_;
};

}  // namespace krymsbus
