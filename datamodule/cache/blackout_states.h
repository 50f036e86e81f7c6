// Which outputs a blackout programme holds off now, after a power failure,
// as the status view shows them (state 50 in BlackoutStates).
#pragma once

#include <cstdint>
#include <span>

#include "status_cache.h"

namespace reefdesk::cache {

// One ProgrammiBlackOut entry.
struct TBlackoutHold {
  int Duration = 0;   // a failure longer than this (seconds) ...
  int WaitAfter = 0;  // ... holds the output this long after the power came back; 0 free
  int Output = 0;     // unit entry in bits 4-7, outlet in bits 0-3
};

// ContatoriBlackOut as the poll sees it now.
struct TBlackoutCounters {
  std::int64_t SecondsSincePower = 0;  // element 0, advanced by the tick count
  std::int64_t FailureSeconds = 0;     // element 1: how long the last failure lasted
};

// Clears every power unit's BlackoutStates and, with the counters, marks the
// outputs held now. Outputs outside a unit's list are passed over.
void ComputeBlackoutStates(TStatusCache& cache, std::span<const TBlackoutHold> programs,
                           const TBlackoutCounters* counters);

}  // namespace reefdesk::cache
