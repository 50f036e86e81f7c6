// The day of a yearly time-zone change given as a rule: the n-th weekday of a
// month, where the fifth means the last.
#pragma once

#include <cstdint>

#include "date_time_serial.h"

namespace reefdesk {

// Midnight of the occurrence-th weekday of the month (weekday 0 Sunday to 6
// Saturday; occurrence 5 is the last, the fourth when the month has no fifth).
// 0 when the rule names no date.
TDateTime GetTimeZoneTransitionDate(std::uint16_t year, std::uint16_t month,
                                    std::uint16_t occurrence, std::uint16_t weekday);

}  // namespace reefdesk
