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

// The unit's date and time now, in seconds since 2000-01-01 00:00, and a
// setting of it from which it runs on.
std::int64_t clockSecondsSince2000(const Unit& unit);
void setClockSecondsSince2000(Unit& unit, std::int64_t seconds);

// Command 128: a read (one byte 0) or a write (7 bytes). A read follows the
// unit's clock script when a test gave it one.
Reply answerClock(Unit& unit, std::span<const std::uint8_t> data, bool mayRead);

}  // namespace unitsim
