// The real-time clock a unit keeps (command 128): seconds of the day, weekday
// and day number since 2000-01-01, running from the system clock with an
// offset that the PC's writes set.
#pragma once

#include <span>

#include "reply.h"
#include "unit.h"

namespace unitsim {

// Starts the unit's clock at the local wall time of this machine.
void startClockAtLocalTime(Unit& unit);

// Command 128: a read (one byte 0) or a write (7 bytes).
Reply answerClock(Unit& unit, std::span<const std::uint8_t> data, bool mayRead);

}  // namespace unitsim
