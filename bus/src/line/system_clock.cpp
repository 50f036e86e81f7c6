/*
 * Supplies monotonic microseconds and a millisecond sleep that signals do not cut short.
 */
#include "line/system_clock.h"

#include <cerrno>
#include <ctime>

namespace krymsbus {

std::int64_t SystemClock::NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SystemSleeper::SleepMs(std::int64_t ms) {
  if (ms <= 0) return;
  timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
  // nanosleep stores the unslept rest in remaining, so each retry sleeps only that.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace krymsbus
