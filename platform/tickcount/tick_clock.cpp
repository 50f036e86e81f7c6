/*
 * Reads the steady clock as whole milliseconds and hands out one shared instance, built on first
 * use.
 */
#include "tick_clock.h"

#include <chrono>

namespace reefdesk {

std::int64_t TSystemTickClock::NowMs() const {
  // The epoch is unspecified, so only differences between ticks carry meaning.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::int64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

const TTickClock& SystemTickClock() {
  static const TSystemTickClock clock;
  return clock;
}

}  // namespace reefdesk
