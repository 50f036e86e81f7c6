// The clock values of command 128 as the units carry them: a flags byte, the
// seconds of the day (3 bytes), the weekday (Monday 0 to Sunday 6) and the day
// number (2 bytes, days since 2000-01-01), least significant byte first. The
// day number reaches a date-time through the data dictionary's day
// transformation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "datamodel/transformations.h"
#include "date_time_serial.h"

namespace reefdesk {

// Flags of a clock value.
inline constexpr std::uint8_t kClockHasSeconds = 0x01;
inline constexpr std::uint8_t kClockHasWeekday = 0x02;
inline constexpr std::uint8_t kClockHasDay = 0x04;
inline constexpr std::uint8_t kClockLost = 0x08;
inline constexpr std::uint8_t kClockForced = 0x10;
inline constexpr std::uint8_t kClockSet = 0x80;

using TClockBroadcast = std::array<std::uint8_t, 7>;

// The broadcast that sets every unit to the given controller date and time
// (milliseconds dropped); forced adds the flag that makes every unit take it.
// None when the date cannot be carried by a day number.
std::optional<TClockBroadcast> EncodeClockBroadcast(TDateTime controllerClock, bool forced,
                                                    TBaseTransformation& dayNumbers);

struct TClockReading {
  bool ClockLost = false;           // the unit lost its clock; no other field counts
  TDateTime ControllerClockBase{};  // the base with the fields the reply carries
};

// Reads a clock reply onto the controller's base: the seconds replace its time
// of day, the day number its date. None for a reply shorter than its flags
// say or with seconds beyond one day.
std::optional<TClockReading> ReadClockReply(std::span<const std::uint8_t> reply,
                                            TDateTime controllerClockBase,
                                            TBaseTransformation& dayNumbers);

// The date-time of a controller time stamp: seconds of the day (negative
// counts as 0, whole days beyond carry into the day) and a day number.
TDateTime DeviceTimeToDateTime(int seconds, int day, TBaseTransformation& dayNumbers);

}  // namespace reefdesk
