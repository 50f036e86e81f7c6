// The real time of the machine: the monotonic clock and a sleep on it.
#pragma once

#include "line/clock.h"

namespace krymsbus {

class SystemClock final : public Clock {
 public:
  std::int64_t NowUs() override;
};

class SystemSleeper final : public Sleeper {
 public:
  void SleepMs(std::int64_t ms) override;
};

}  // namespace krymsbus
