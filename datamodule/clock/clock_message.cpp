#include "clock_message.h"

#include <cmath>

#include "clock_pair.h"

namespace reefdesk {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerSecond = 1000;

TDateTime SecondsAsFraction(std::int64_t seconds) {
  return static_cast<double>(seconds) / static_cast<double>(kSecondsPerDay);
}

// The date-time day of a day number; a transformation that fails leaves the
// number as it is.
TDateTime DayOfNumber(TBaseTransformation& dayNumbers, double dayNumber) {
  double day = dayNumber;
  dayNumbers.Transform(dayNumber, day);
  return day;
}

}  // namespace

std::optional<TClockBroadcast> EncodeClockBroadcast(TDateTime controllerClock, bool forced,
                                                    TBaseTransformation& dayNumbers) {
  const std::optional<TDateAndTime> split = FromDateTimeSerial(controllerClock);
  if (!split) return std::nullopt;
  double dayNumberValue = 0;
  if (dayNumbers.AntiTransform(WholeDays(controllerClock), dayNumberValue) != trOk) {
    return std::nullopt;
  }
  const double dayNumber = std::trunc(dayNumberValue + 0.5);
  if (dayNumberValue < 0 || dayNumber > 0xFFFF) return std::nullopt;
  const auto day = static_cast<std::uint16_t>(dayNumber);
  const auto seconds =
      static_cast<std::uint32_t>(split->MillisecondsOfDay / kMillisecondsPerSecond);
  const auto weekday = static_cast<std::uint8_t>(split->Date.dayOfWeek() - 1);
  const std::uint8_t flags =
      kClockSet | kClockHasSeconds | kClockHasWeekday | kClockHasDay | (forced ? kClockForced : 0);
  return TClockBroadcast{flags,
                         static_cast<std::uint8_t>(seconds),
                         static_cast<std::uint8_t>(seconds >> 8),
                         static_cast<std::uint8_t>(seconds >> 16),
                         weekday,
                         static_cast<std::uint8_t>(day),
                         static_cast<std::uint8_t>(day >> 8)};
}

std::optional<TClockReading> ReadClockReply(std::span<const std::uint8_t> reply,
                                            TDateTime controllerClockBase,
                                            TBaseTransformation& dayNumbers) {
  if (reply.empty()) return std::nullopt;
  const std::uint8_t flags = reply[0];
  if (flags & kClockLost) return TClockReading{true, controllerClockBase};
  std::size_t position = 1;
  const auto available = [&](std::size_t count) { return position + count <= reply.size(); };
  TDateTime base = controllerClockBase;
  if (flags & kClockHasSeconds) {
    if (!available(3)) return std::nullopt;
    const std::int64_t seconds =
        reply[position] | reply[position + 1] << 8 | reply[position + 2] << 16;
    if (seconds >= kSecondsPerDay) return std::nullopt;
    base = WholeDays(base) + SecondsAsFraction(seconds);
    position += 3;
  }
  if (flags & kClockHasWeekday) {
    if (!available(1)) return std::nullopt;
    position += 1;
  }
  if (flags & kClockHasDay) {
    if (!available(2)) return std::nullopt;
    const int dayNumber = reply[position] | reply[position + 1] << 8;
    base = std::trunc(DayOfNumber(dayNumbers, dayNumber) + 0.5) + TimeOfDay(base);
  }
  return TClockReading{false, base};
}

TDateTime DeviceTimeToDateTime(int seconds, int day, TBaseTransformation& dayNumbers) {
  const std::int64_t clamped = seconds < 0 ? 0 : seconds;
  const std::int64_t carriedDays = clamped / kSecondsPerDay;
  const TDateTime date =
      std::trunc(DayOfNumber(dayNumbers, static_cast<double>(day + carriedDays)));
  return date + SecondsAsFraction(clamped % kSecondsPerDay);
}

}  // namespace reefdesk
