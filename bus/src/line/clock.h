// Time as the bus library sees it: a monotonic millisecond count and a way to
// wait. Both are injected, so the protocol can run on a virtual clock in tests.
#pragma once

#include <cstdint>

namespace krymsbus {

// Monotonic milliseconds; 64 bits, so it never wraps within a run.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() = 0;
};

// Blocks the caller for a span of time; a span of 0 or less returns at once.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void SleepMs(std::int64_t ms) = 0;
};

}  // namespace krymsbus
