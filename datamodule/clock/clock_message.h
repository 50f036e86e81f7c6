// The controller clock and the clock values of command 128: seconds of the
// day, weekday (Monday 0 to Sunday 6) and day number (days since 2000-01-01),
// which reaches a date-time through the data dictionary's day transformation.
#pragma once

#include <optional>

#include "clock_command.h"
#include "datamodel/transformations.h"
#include "date_time_serial.h"

namespace reefdesk {

// The setting that gives every unit the controller date and time (milliseconds
// dropped). None when the date cannot be carried by a day number.
std::optional<commands::ClockSetting> ClockSettingOf(TDateTime controllerClock, bool forced,
                                                     TBaseTransformation& dayNumbers);

// The controller's base with the fields a clock reading carries: its seconds
// replace the time of day, its day number the date. None for a lost clock or
// seconds beyond one day.
std::optional<TDateTime> ApplyClockReading(const commands::ClockReading& reading,
                                           TDateTime controllerClockBase,
                                           TBaseTransformation& dayNumbers);

// The date-time of a controller time stamp: seconds of the day (negative
// counts as 0, whole days beyond carry into the day) and a day number.
TDateTime DeviceTimeToDateTime(int seconds, int day, TBaseTransformation& dayNumbers);

}  // namespace reefdesk
