/*
 * Rebuilds the held marks from scratch on each call: old marks are cleared first, even without
 * counters, then each programme that holds now marks its output.
 */
#include "blackout_states.h"

#include <algorithm>

#include "output_reference.h"
#include "output_state.h"

namespace reefdesk::cache {

void ComputeBlackoutStates(TStatusCache& cache, std::span<const TBlackoutHold> programs,
                           const TBlackoutCounters* counters) {
  for (TPowerUnitStatus& unit : cache.PowerUnitStatus) {
    std::fill(unit.BlackoutStates.begin(), unit.BlackoutStates.end(), 0);
  }
  if (counters == nullptr) return;
  for (const TBlackoutHold& program : programs) {
    // With Duration 60, WaitAfter 300 and a failure of 90 seconds, the output is held 200 seconds
    // after the power returned and free from second 300 on.
    const bool holds = program.WaitAfter > 0 && program.Duration < counters->FailureSeconds &&
                       counters->SecondsSincePower < program.WaitAfter;
    if (!holds) continue;
    const auto reference = static_cast<std::uint8_t>(program.Output);
    for (TPowerUnitStatus& unit : cache.PowerUnitStatus) {
      if (unit.UnitIndex != encodings::OutputReferenceUnit(reference)) continue;
      const auto outlet = static_cast<std::size_t>(encodings::OutputReferenceOutput(reference));
      if (outlet < unit.BlackoutStates.size()) {
        unit.BlackoutStates[outlet] = encodings::kStateBlackoutHeld;
      }
      break;
    }
  }
}

}  // namespace reefdesk::cache
