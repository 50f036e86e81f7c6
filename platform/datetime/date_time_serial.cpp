/*
 * Converts between QDateTime and day serials counted from kDayZero, working in whole milliseconds
 * of the day; 1899-12-31 06:00 is 1.25.
 */
#include "date_time_serial.h"

#include <cmath>

namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;
const QDate kDayZero(1899, 12, 30);
// The serials of 0001-01-01 and of 10000-01-01.
constexpr double kFirstSerial = -693593;
constexpr double kEndSerial = 2958466;

}  // namespace

TDateTime ToDateTimeSerial(const QDateTime& dateTime) {
  const qint64 days = kDayZero.daysTo(dateTime.date());
  const qint64 milliseconds = dateTime.time().msecsSinceStartOfDay();
  return static_cast<double>(days) +
         static_cast<double>(milliseconds) / static_cast<double>(kMillisecondsPerDay);
}

std::optional<TDateAndTime> FromDateTimeSerial(TDateTime serial) {
  // NaN and infinities must be refused before the cast to an integer below; the end of the range
  // is exclusive.
  if (!std::isfinite(serial) || serial < kFirstSerial || serial >= kEndSerial) return std::nullopt;
  // Rounding down keeps the fraction from 0 to 1 for negative serials too: -0.25 is day -1 at
  // 18:00.
  auto days = static_cast<qint64>(std::floor(serial));
  qint64 milliseconds =
      std::llround((serial - static_cast<double>(days)) * static_cast<double>(kMillisecondsPerDay));
  // A fraction that rounds up to a whole day belongs to the next day.
  if (milliseconds >= kMillisecondsPerDay) {
    ++days;
    milliseconds -= kMillisecondsPerDay;
  }
  return TDateAndTime{kDayZero.addDays(days), milliseconds};
}

TDateTime DateTimeSerialNow() { return ToDateTimeSerial(QDateTime::currentDateTime()); }
