/*
 * Builds the requests that read and set a unit's clock, and decodes the reply to a read. Request
 * and reply both open with a flag byte. In the reply it tells which of seconds, weekday and day
 * follow, always in that order; a set request carries all three.
 */
#include "clock_command.h"

#include "byte_order.h"

namespace reefdesk::commands {
namespace {

constexpr std::uint8_t kHasSeconds = 0x01;
constexpr std::uint8_t kHasWeekday = 0x02;
constexpr std::uint8_t kHasDay = 0x04;
constexpr std::uint8_t kClockLost = 0x08;
constexpr std::uint8_t kForcedSet = 0x10;
constexpr std::uint8_t kSet = 0x80;

}  // namespace

CommandRequest clockRead() { return {DeviceCommand::bcClock, {0}, 100}; }

std::optional<ClockReading> parseClock(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  ClockReading reading{reply[0], (reply[0] & kClockLost) != 0, {}, {}, {}};
  // Returns ahead of the length check, so a reply of the flag byte alone is accepted here.
  if (reading.ClockLost) return reading;
  std::size_t position = 1;
  // Moves position only past fields that are present, so the calls below must keep the order of
  // the reply. With flags 0x05 the seconds are bytes 1 to 3 and the day bytes 4 and 5.
  const auto take = [&](std::uint8_t flag, int bytes) -> std::optional<std::uint32_t> {
    if ((reading.Flags & flag) == 0) return std::nullopt;
    const auto value = readLittleEndian(reply, position, bytes);
    position += static_cast<std::size_t>(bytes);
    return value;
  };
  // readLittleEndian checks no bounds, so the whole length is settled before the first take.
  const std::size_t needed = 1 + ((reading.Flags & kHasSeconds) ? 3 : 0) +
                             ((reading.Flags & kHasWeekday) ? 1 : 0) +
                             ((reading.Flags & kHasDay) ? 2 : 0);
  if (reply.size() < needed) return std::nullopt;
  reading.SecondsOfDay = take(kHasSeconds, 3);
  if (const auto weekday = take(kHasWeekday, 1))
    reading.Weekday = static_cast<std::uint8_t>(*weekday);
  if (const auto day = take(kHasDay, 2)) reading.DayNumber = static_cast<std::uint16_t>(*day);
  return reading;
}

CommandRequest clockWrite(const ClockSetting& setting) {
  const std::uint8_t flags =
      kSet | kHasDay | kHasWeekday | kHasSeconds | (setting.Forced ? kForcedSet : 0);
  CommandRequest request{DeviceCommand::bcClock, {flags}, 100};
  // 86399 is 0x01517F and needs three bytes, sent as 7F 51 01.
  appendLittleEndian(request.Data, setting.SecondsOfDay, 3);
  request.Data.push_back(setting.Weekday);
  appendLittleEndian(request.Data, setting.DayNumber, 2);
  return request;
}

}  // namespace reefdesk::commands
