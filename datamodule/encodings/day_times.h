// Times of day as the controller keeps them: in seconds (0..86399) for
// blackout, function-key and wait times, and in 2-second units (0..43200,
// where 43200 is 24:00) for validity windows, time conditions and curve
// points.
#pragma once

#include "date_time_serial.h"

namespace reefdesk::encodings {

inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kTwoSecondUnitsPerDay = 43200;

// The time of day (a serial without days) of a number of seconds. Seconds
// outside one day are taken on the clock's face, so 90000 s is 01:00:00.
TDateTime SecondsToTime(int seconds);

// The seconds of the time part of a serial: hours x 3600 + minutes x 60 +
// seconds, milliseconds dropped; 0 for a serial that is no date.
int TimeToSeconds(TDateTime time);

constexpr int TwoSecondUnitsToSeconds(int units) { return units * 2; }
constexpr int SecondsToTwoSecondUnits(int seconds) { return seconds / 2; }
constexpr bool IsTwoSecondTimeOfDay(int units) {
  return units >= 0 && units <= kTwoSecondUnitsPerDay;
}

}  // namespace reefdesk::encodings
