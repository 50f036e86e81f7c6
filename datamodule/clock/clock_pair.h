// The controller clock as the program keeps it: the controller's date and
// time at one moment and the PC's at the same moment, so that the controller
// clock now follows from the PC clock without asking the unit.
#pragma once

#include "date_time_serial.h"

namespace reefdesk {

struct TClockPair {
  TDateTime ControllerClockBase = 0;  // the controller's date and time at PcClockBase
  TDateTime PcClockBase = 0;          // the PC's local date and time at that moment
};

// The controller's date and time when the PC clock reads pcNow.
TDateTime ControllerClockAt(const TClockPair& pair, TDateTime pcNow);
// The whole days of a date-time, and its time of day as a fraction.
TDateTime WholeDays(TDateTime dateTime);
TDateTime TimeOfDay(TDateTime dateTime);

// The pair taken anew at pcNow: the same controller clock, counted from now.
TClockPair FoldedClock(const TClockPair& pair, TDateTime pcNow);
// The controller clock with another date and the time it shows now.
TClockPair WithControllerDate(const TClockPair& pair, TDateTime date, TDateTime pcNow);
// The controller clock with another time of day and the date it shows now.
TClockPair WithControllerTime(const TClockPair& pair, TDateTime time, TDateTime pcNow);

}  // namespace reefdesk
