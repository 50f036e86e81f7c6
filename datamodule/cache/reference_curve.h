// The reference curves of the sensor programmes (CurveRiferimenti): the
// points of one day, evenly spaced, each a raw sensor value.
#pragma once

#include <optional>
#include <span>

namespace reefdesk::cache {

inline constexpr int kMinutesPerDay = 1440;

// The curve's value at a minute of the day: the straight line between the
// point at or before it and the next, the last point running back to the
// first. None for a curve not set (its first point, as a signed 16-bit
// value, below the lowest valid reading) and for a point count that does not
// divide a day into whole minutes (0 or more than 1440).
std::optional<int> InterpolateReferenceCurve(std::span<const int> points, int minuteOfDay);

}  // namespace reefdesk::cache
