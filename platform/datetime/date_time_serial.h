#pragma once

#include <QDateTime>
#include <optional>

// A date-time serial: the whole days since 1899-12-30 plus the time of day as
// the fraction of a day (12:00 is .5). Kept for dates from 1899-12-30 on, the
// only ones the controller system stores.
using TDateTime = double;

// The serial of a date and time, read in the time it is given in.
TDateTime ToDateTimeSerial(const QDateTime& dateTime);

// The PC's local date and time now.
TDateTime DateTimeSerialNow();

// The calendar date and the time of day a serial stands for, read without any
// time-zone shift.
struct TDateAndTime {
  QDate Date;
  qint64 MillisecondsOfDay;
};

// None for a serial that is not finite or lies outside the years 1 to 9999.
std::optional<TDateAndTime> FromDateTimeSerial(TDateTime serial);
