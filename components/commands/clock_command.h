#pragma once

// bcClock (128): reading a unit's real-time clock, and setting the clock of
// every unit with one broadcast.

#include "device_command.h"

#include <cstdint>
#include <optional>
#include <span>

namespace reefdesk::commands {

CommandRequest clockRead();

struct ClockReading {
  std::uint8_t Flags;
  // Flag bit 3: the unit lost its clock (a module: it is synchronising); the
  // fields are then not read.
  bool ClockLost;
  std::optional<std::uint32_t> SecondsOfDay;  // flag bit 0
  std::optional<std::uint8_t> Weekday;        // flag bit 1, Monday 0 to Sunday 6
  std::optional<std::uint16_t> DayNumber;     // flag bit 2, days since 2000-01-01
  friend bool operator==(const ClockReading&, const ClockReading&) = default;
};
// Empty when the reply is shorter than the fields its flags announce.
std::optional<ClockReading> parseClock(std::span<const std::uint8_t> reply);

struct ClockSetting {
  std::uint32_t SecondsOfDay;  // 0 to 86399
  std::uint8_t Weekday;        // Monday 0 to Sunday 6
  std::uint16_t DayNumber;     // days since 2000-01-01
  bool Forced;                 // flags 0x97 instead of 0x87
};
CommandRequest clockWrite(const ClockSetting& setting);

}  // namespace reefdesk::commands
