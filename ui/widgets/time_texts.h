// The texts of times and weekdays that the page grids and labels show.
#pragma once

#include <QString>

class TTranslator;

namespace reefdesk {

// The text number of Monday; Tuesday to Sunday follow it (122 to 128).
inline constexpr int kMondayText = 122;

// "%02ih.%02im": hours and minutes, each at least two digits ("07h.05m").
QString HoursMinutesText(int hours, int minutes);
// The same of a count of seconds (the seconds dropped).
QString HoursMinutesOfSeconds(int seconds);
// A duration in seconds as hours, "h", minutes, "m" (when it has hours), as
// minutes and "m" (when it has minutes but no hours), then always seconds and
// "s", without leading zeros: 3725 "1h2m5s", 125 "2m5s", 7 "7s". A negative
// count is taken as 0.
QString DurationText(int seconds);
// The short names of the weekdays in mask (bit 0 Monday .. bit 6 Sunday),
// Monday first, separated by one blank; the higher bits are ignored.
QString WeekdayMaskText(const TTranslator& translator, int mask);

}  // namespace reefdesk
