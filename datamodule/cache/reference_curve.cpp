#include "reference_curve.h"

#include <cstdint>

#include "status_cache.h"

namespace reefdesk::cache {

std::optional<int> InterpolateReferenceCurve(std::span<const int> points, int minuteOfDay) {
  const int count = static_cast<int>(points.size());
  if (count == 0 || count > kMinutesPerDay) return std::nullopt;
  if (static_cast<std::int16_t>(points[0]) < kLowestValidSensorValue) return std::nullopt;
  const int step = kMinutesPerDay / count;
  const int minute = ((minuteOfDay % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  int segment = minute / step;
  const int into = minute % step;
  int next = segment + 1;
  if (segment >= count - 1) {
    // The minutes a step leaves over at the end of the day belong to the last
    // segment too.
    segment = count - 1;
    next = 0;
  }
  const int from = points[static_cast<std::size_t>(segment)];
  const int to = points[static_cast<std::size_t>(next)];
  return from + into * (to - from) / step;
}

}  // namespace reefdesk::cache
