/*
 * Drops the value's fraction before comparing: with 4 slave addresses, 3.7 means power unit 3 and
 * 4.0 means controller 4.
 */
#include "clock_resync.h"

#include <cmath>

namespace reefdesk {

TTimerUnit ChooseTimerUnit(double timerDevice, int slaveCount) {
  const auto address = static_cast<int>(std::trunc(timerDevice));
  return {address < slaveCount, address};
}

}  // namespace reefdesk
