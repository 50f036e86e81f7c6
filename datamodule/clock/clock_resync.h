// The choices of a clock resync that do not need the bus: which unit keeps
// the system's clock, and how a lost clock is repaired.
#pragma once

#include <chrono>

namespace reefdesk {

// The unit whose clock the system follows, as the controller's
// DispositivoTimer names it: a power unit when the value is a slave address
// (below the number of slave addresses), else the controller at that address.
struct TTimerUnit {
  bool PowerUnit = false;
  int Address = 0;
  bool operator==(const TTimerUnit&) const = default;
};

TTimerUnit ChooseTimerUnit(double timerDevice, int slaveCount);

// A unit that reports its clock lost has just been powered up; it is given
// this long to settle before the PC's clock is sent to every unit.
inline constexpr std::chrono::milliseconds kLostClockSettleTime{3000};

// A blackout counter below this (in seconds) means the power has just come
// back: the power units' outputs are then handed back to manual state.
inline constexpr unsigned kRecentBlackoutSeconds = 60;

}  // namespace reefdesk
