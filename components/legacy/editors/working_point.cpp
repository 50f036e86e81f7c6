/*
 * Places a value on an axis of reference values. One function finds the reference whose span holds
 * the value, the next turns value and span into a pixel, and the last interpolates between
 * neighbouring elements. None of them keeps state.
 */
#include "legacy/working_point.h"

#include "datamodel/transformations.h"

namespace reefdesk {

std::optional<TAxisSpan> FindAxisSpan(const std::vector<double>& references, double x) {
  const int n = static_cast<int>(references.size());
  if (n == 0) return std::nullopt;
  const double first = references.front();
  TAxisSpan span;
  // The factor follows the sign so that the edge moves outward: 10 gives 8, -10 gives -12.
  span.Lo = first >= 0 ? first * 0.8 : first * 1.2;
  double mid = 0;
  int b = 0;
  while (b < n - 1) {
    if (b > 0) span.Lo = mid;
    span.R0 = references[b];
    mid = (references[b] + references[b + 1]) * 0.5;
    // A value on a midpoint goes to the next reference; NaN stops here at once. For 10, 20, 40 and
    // 16, index 1 spans 15 to 30.
    if (!(x >= mid)) break;
    ++b;
  }
  span.Index = b;
  if (b == n - 1) {
    const double last = references.back();
    span.R0 = last;
    if (n > 1) span.Lo = mid;
    span.Hi = last > 0 ? last * 1.2 : last * 0.8;
  } else {
    span.Hi = mid;
  }
  return span;
}

int AxisPixel(double x, const TAxisSpan& span, int first, int end) {
  const int half = (end - first) / 2;
  // Below the span, and a value that is no number, stand at its start.
  if (!(x >= span.Lo)) return first;
  if (x > span.Hi) return end;
  if (x > span.R0) {
    if (span.Hi == span.R0) return end;
    return TruncateTowardZero(end - half * (span.Hi - x) / (span.Hi - span.R0));
  }
  if (span.R0 == span.Lo) return first;
  // Each half has its own scale: 16 in that span, on pixels 100 to 140, gives 104.
  return TruncateTowardZero(half * (x - span.Lo) / (span.R0 - span.Lo) + first);
}

double AxisInterpolation(const std::vector<double>& references, int active, double x,
                         const std::function<double(int)>& elementAt) {
  const int count = static_cast<int>(references.size());
  if (active < 0 || active >= count) return 0;
  const double reference = references[active];
  const double here = elementAt(active);
  if ((active <= 0 && x <= reference) || (active >= count - 1 && x >= reference)) return here;
  const int neighbour = x > reference ? active + 1 : active - 1;
  const double distance = references[neighbour] - reference;
  if (distance == 0) return here;
  // Below the reference both differences are negative, so the signs cancel.
  return here + (x - reference) * (elementAt(neighbour) - here) / distance;
}

}  // namespace reefdesk
