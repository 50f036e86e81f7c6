// Where a working point lies on an axis of a map: the span of the reference
// cell its value falls in, its pixel inside that cell, and the map's value
// there interpolated along one axis.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace reefdesk {

// A reference cell spans from the midpoint with its lower neighbour (Lo) to
// the midpoint with its upper one (Hi), its reference value (R0) at the
// centre; the outer cells reach 20 % beyond their reference value.
struct TAxisSpan {
  int Index = 0;
  double Lo = 0;
  double R0 = 0;
  double Hi = 0;
};

// The span that x falls in; none without references. A single reference
// spans from 0.8 to 1.2 times itself (the other way round when negative).
std::optional<TAxisSpan> FindAxisSpan(const std::vector<double>& references, double x);

// The pixel of x between a cell's first and end pixel: the centre of the cell
// stands for R0, its edges for Lo and Hi; values beyond stop at the edges.
int AxisPixel(double x, const TAxisSpan& span, int first, int end);

// The map's value at x along one axis: the element of the active reference
// at or beyond the outer references, else the straight line between it and
// the neighbour on x's side (the element itself when both references are
// equal). elementAt gives the element at a reference index.
double AxisInterpolation(const std::vector<double>& references, int active, double x,
                         const std::function<double(int)>& elementAt);

}  // namespace reefdesk
