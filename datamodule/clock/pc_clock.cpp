/*
 * Implements the clock and wait interfaces directly on the system, asking anew at each call and
 * keeping no state.
 */
#include "pc_clock.h"

#include <thread>

namespace reefdesk {

TDateTime TSystemPcClock::Now() const { return DateTimeSerialNow(); }

QTimeZone TSystemPcClock::TimeZone() const { return QTimeZone::systemTimeZone(); }

void TSystemSleeper::Sleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace reefdesk
