/*
 * Translates between date-time serials and the seconds, weekday and day number of clock messages
 * and time stamps. Dates pass through the day transformation the caller supplies, AntiTransform on
 * the way out and Transform on the way back. A failed AntiTransform yields no setting, whereas a
 * failed Transform falls back to the raw number.
 */
#include "clock_message.h"

#include <cmath>

#include "clock_pair.h"

namespace reefdesk {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr double kLastDayNumber = 0xFFFF;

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

std::optional<commands::ClockSetting> ClockSettingOf(TDateTime controllerClock, bool forced,
                                                     TBaseTransformation& dayNumbers) {
  const std::optional<TDateAndTime> split = FromDateTimeSerial(controllerClock);
  if (!split) return std::nullopt;
  double dayNumberValue = 0;
  if (dayNumbers.AntiTransform(WholeDays(controllerClock), dayNumberValue) != trOk) {
    return std::nullopt;
  }
  // Adding 0.5 before truncating rounds to the nearest day, so 9130.9999 becomes 9131 instead of
  // losing a day.
  const double dayNumber = std::trunc(dayNumberValue + 0.5);
  // The sign is tested before rounding, because -0.4 would round to 0 and pass; the upper limit
  // keeps the 16-bit cast in range.
  if (dayNumberValue < 0 || dayNumber > kLastDayNumber) return std::nullopt;
  return commands::ClockSetting{
      static_cast<std::uint32_t>(split->MillisecondsOfDay / kMillisecondsPerSecond),
      static_cast<std::uint8_t>(split->Date.dayOfWeek() - 1), static_cast<std::uint16_t>(dayNumber),
      forced};
}

std::optional<TDateTime> ApplyClockReading(const commands::ClockReading& reading,
                                           TDateTime controllerClockBase,
                                           TBaseTransformation& dayNumbers) {
  if (reading.ClockLost) return std::nullopt;
  TDateTime base = controllerClockBase;
  if (reading.SecondsOfDay) {
    if (*reading.SecondsOfDay >= kSecondsPerDay) return std::nullopt;
    base = WholeDays(base) + SecondsAsFraction(*reading.SecondsOfDay);
  }
  // The time of day kept here is the new one if the reading carried seconds, so this step must
  // follow the one above. A field the reading lacks leaves its half of the base as it was.
  if (reading.DayNumber) {
    base = std::trunc(DayOfNumber(dayNumbers, *reading.DayNumber) + 0.5) + TimeOfDay(base);
  }
  return base;
}

TDateTime DeviceTimeToDateTime(int seconds, int day, TBaseTransformation& dayNumbers) {
  const std::int64_t clamped = seconds < 0 ? 0 : seconds;
  // For 90000 s on day 10, one day carries and 3600 s remain, giving 01:00 on day 11.
  const std::int64_t carriedDays = clamped / kSecondsPerDay;
  const TDateTime date =
      std::trunc(DayOfNumber(dayNumbers, static_cast<double>(day + carriedDays)));
  return date + SecondsAsFraction(clamped % kSecondsPerDay);
}

}  // namespace reefdesk
