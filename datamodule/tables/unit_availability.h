// What the status cache of the last poll says about a unit. Every test takes
// the index of a cache entry; an index outside the cache, or no cache, is
// not available.
#pragma once

#include <optional>

#include "status_cache.h"

namespace reefdesk {

// The polled state code of an output of the power unit whose cache entry
// names DefinizioneCiabatte entry unitIndex; none when no entry names it or
// the unit has no such output.
std::optional<int> CachedOutputState(const TStatusCache& cache, int unitIndex, int output);

// The first output's state, without the on flag, is not "not read".
bool IsPowerUnitAvailable(const TStatusCache& cache, int entry);
// The reading is valid.
bool IsSensorAvailable(const TStatusCache& cache, int entry);
// The first pump or channel has been read.
bool IsPumpUnitAvailable(const TStatusCache& cache, int entry);
bool IsDimmerLightAvailable(const TStatusCache& cache, int entry);
bool IsDimmerPumpAvailable(const TStatusCache& cache, int entry);

}  // namespace reefdesk
