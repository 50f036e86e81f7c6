// The points of a dimmable light's curves: a time of day in 2-second units
// and a level in percent, packed by the module into three bytes as
// (time << 8) | level; and the level a straight line between two points has
// at a time, on the 24-hour circle where a line may run past midnight.
#pragma once

#include <cstdint>
#include <optional>

#include "day_times.h"

namespace reefdesk::dimmers {

// A level that marks a point as free: it ends an element's points.
inline constexpr std::uint8_t kFreeLevel = 255;
// The points one element of ProgrammiCanaleDimmerLuce holds.
inline constexpr int kPointsPerElement = 20;
// A day in 2-second units: the period of the curves.
inline constexpr int kDayUnits = encodings::kTwoSecondUnitsPerDay;

constexpr std::uint32_t PackLightPoint(std::uint32_t time, std::uint8_t level) {
  return ((time & 0xFFFFu) << 8) | level;
}
constexpr std::uint32_t PackedPointTime(std::uint32_t packed) { return (packed >> 8) & 0xFFFFu; }
constexpr std::uint8_t PackedPointLevel(std::uint32_t packed) {
  return static_cast<std::uint8_t>(packed & 0xFFu);
}

// The level at t of the line from (ta, la) to (tb, lb). With ta > tb the line
// runs past midnight and has a value only when cycle is not 0 (the period,
// kDayUnits for the curves). With ta = tb the line is one instant: la there.
// None where t lies outside the line.
std::optional<double> InterpolateAt(double t, double ta, double la, double tb, double lb,
                                    double cycle);

// Whether t lies on the stretch from ta to tb; a stretch with ta > tb runs
// past midnight and contains t only when wrapping is allowed.
bool IsInSegment(double t, double ta, double tb, bool wrap);

}  // namespace reefdesk::dimmers
