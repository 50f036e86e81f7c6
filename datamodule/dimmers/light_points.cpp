/*
 * Line and stretch arithmetic on a repeating day, where a start later than its end means running
 * past midnight.
 */
#include "light_points.h"

namespace reefdesk::dimmers {

std::optional<double> InterpolateAt(double t, double ta, double la, double tb, double lb,
                                    double cycle) {
  if (ta > tb) {
    if (cycle == 0 || (t < ta && t > tb)) return std::nullopt;
    // Unrolls the wrap: from 40000 to 2000 at t 1000, ta becomes -3200.
    if (t >= ta) {
      tb += cycle;
    } else {
      ta -= cycle;
    }
  }
  if (t < ta || t > tb) return std::nullopt;
  if (ta == tb) return la;
  return la + (lb - la) / (tb - ta) * (t - ta);
}

bool IsInSegment(double t, double ta, double tb, bool wrap) {
  if (ta > tb) return wrap && (t <= tb || t >= ta);
  return ta <= t && t <= tb;
}

}  // namespace reefdesk::dimmers
