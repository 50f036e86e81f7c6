// Time as the bus library sees it: a monotonic clock and a way to wait. Both
// are injected, so the protocol can run on a virtual clock in tests.
#pragma once

#include <cstdint>

namespace krymsbus {

// Monotonic microseconds; 64 bits, so it never wraps within a run. Most
// waits of the protocol are whole milliseconds; the quiet spell between
// frames is a couple of byte times, which a millisecond clock would round up
// by as much as a byte time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowUs() = 0;
  std::int64_t NowMs() { return NowUs() / 1000; }
};

// Blocks the caller for a span of time; a span of 0 or less returns at once.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void SleepMs(std::int64_t ms) = 0;
};

}  // namespace krymsbus
