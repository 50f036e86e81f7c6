#include "date_time_serial.h"

namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;

}  // namespace

TDateTime ToDateTimeSerial(const QDateTime& dateTime) {
  static const QDate kDayZero(1899, 12, 30);
  const qint64 days = kDayZero.daysTo(dateTime.date());
  const qint64 milliseconds = dateTime.time().msecsSinceStartOfDay();
  return static_cast<double>(days) + static_cast<double>(milliseconds) / kMillisecondsPerDay;
}

TDateTime DateTimeSerialNow() { return ToDateTimeSerial(QDateTime::currentDateTime()); }
