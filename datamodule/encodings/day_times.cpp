/*
 * Converts between whole seconds and fractions of a day; negative counts wrap back, so -60 becomes
 * 86340, shown as 23:59:00.
 */
#include "day_times.h"

namespace reefdesk::encodings {

TDateTime SecondsToTime(int seconds) {
  int ofDay = seconds % kSecondsPerDay;
  if (ofDay < 0) ofDay += kSecondsPerDay;
  return static_cast<double>(ofDay) / kSecondsPerDay;
}

int TimeToSeconds(TDateTime time) {
  const std::optional<TDateAndTime> parts = FromDateTimeSerial(time);
  return parts ? static_cast<int>(parts->MillisecondsOfDay / 1000) : 0;
}

}  // namespace reefdesk::encodings
