#pragma once

#include <QDateTime>

// A date-time serial: the whole days since 1899-12-30 plus the time of day as
// the fraction of a day (12:00 is .5). Kept for dates from 1899-12-30 on, the
// only ones the controller system stores.
using TDateTime = double;

// The serial of a date and time, read in the time it is given in.
TDateTime ToDateTimeSerial(const QDateTime& dateTime);

// The PC's local date and time now.
TDateTime DateTimeSerialNow();
