// The Ethernet module's table of UTC offsets, built from the PC's time zone:
// one entry per period between two changes of the zone's offset, starting
// with the period the controller's date lies in.
#pragma once

#include <QDate>
#include <QTimeZone>
#include <cstdint>
#include <vector>

namespace reefdesk {

struct TTimeZoneEntry {
  // UTC minus local time in force during the period, in quarters of an hour,
  // truncated toward zero.
  std::int8_t Offset = 0;
  // The end of the period: local midnight of the day of the change, counted
  // as if it were UTC, in seconds since 1900-01-01 (the NTP time scale).
  std::uint32_t StartingTime = 0;
  bool operator==(const TTimeZoneEntry&) const = default;
};

// Up to entryCount entries for the changes of the zone after the controller's
// date. A change on that date itself counts as passed when it moves the clock
// forward and as still to come when it moves it back, as a rule that names
// only the day must. Empty when the zone has no change ahead.
std::vector<TTimeZoneEntry> BuildTimeZoneTable(const QTimeZone& zone, QDate controllerDate,
                                               int entryCount);

}  // namespace reefdesk
