// How a channel's curve is kept in the unit: elements of up to 20 points,
// each a line along the day that may run past midnight. Storing splits the
// curve into elements, one stretch after the other; a stretch longer than an
// element goes on in the next one, which repeats the point it goes on from,
// and a closed stretch ends with its first point again. Reading joins the
// elements again: an element that goes on from the end of another at that
// point, or that overlaps it, joins it (its points inside the earlier one
// take the earlier one's level there); an element that only touches another
// at a different level stays a stretch of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "light_curve.h"

namespace reefdesk::dimmers {

struct TElementPoint {
  std::uint32_t Time = 0;
  std::uint8_t Level = kFreeLevel;

  bool operator==(const TElementPoint&) const = default;
};
using TCurveElement = std::vector<TElementPoint>;

// The elements of a curve, in the order they are stored.
std::vector<TCurveElement> SplitIntoElements(const TDimmerLightCurve& curve);

// The curve of pointCount points the elements make; points beyond that are
// dropped.
TDimmerLightCurve JoinElements(const std::vector<TCurveElement>& elements, int pointCount);

// 0 for an empty curve; 1 when it fits in columns elements; -2 when it does
// not (the split, repeated points included, needs more elements), when a
// closed curve has fewer than two points, or when a stretch over midnight
// has all its points at one time, so that its course could not be read back.
int CheckLightCurve(const TDimmerLightCurve& curve, int columns);

}  // namespace reefdesk::dimmers
