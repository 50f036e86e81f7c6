/*
 * Answers questions about output states and availability from the status cache alone, without
 * asking the bus. CachedOutputState searches for the entry whose UnitIndex matches, while the
 * availability tests take the entry's position in its list. Positions go through At, which turns
 * an index outside a list into a null pointer, so an empty cache ends as not available.
 */
#include "unit_availability.h"

#include <vector>

#include "output_state.h"

namespace reefdesk {

namespace {

constexpr int kNotRead = -1;

// The pointer leads into the cache's own list, so it holds only as long as that list is not
// changed.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

// The first state of a unit's list has been read.
bool FirstRead(const std::vector<int>* states) {
  // Only the first state counts: a list of -1, 3 is taken as not read, and so is an empty one.
  const int* first = states != nullptr ? At(*states, 0) : nullptr;
  return first != nullptr && *first != kNotRead;
}

}  // namespace

std::optional<int> CachedOutputState(const TStatusCache& cache, int unitIndex, int output) {
  for (const TPowerUnitStatus& unit : cache.PowerUnitStatus) {
    if (unit.UnitIndex != unitIndex) continue;
    const int* state = At(unit.PolledStates, output);
    // The search ends at the first entry naming the unit, even when that entry has no such output.
    if (state == nullptr) return std::nullopt;
    return *state;
  }
  return std::nullopt;
}

bool IsPowerUnitAvailable(const TStatusCache& cache, int entry) {
  const TPowerUnitStatus* unit = At(cache.PowerUnitStatus, entry);
  const int* first = unit != nullptr ? At(unit->PolledStates, 0) : nullptr;
  // A power unit's state can carry the on flag, so it is compared after OutputStateCode and not
  // raw as in FirstRead.
  return first != nullptr && encodings::OutputStateCode(*first) != encodings::kStateNotRead;
}

bool IsSensorAvailable(const TStatusCache& cache, int entry) {
  const TSensorStatus* sensor = At(cache.SensorStatus, entry);
  return sensor != nullptr && sensor->Value >= kLowestValidSensorValue;
}

bool IsPumpUnitAvailable(const TStatusCache& cache, int entry) {
  const TPumpUnitStatus* unit = At(cache.PumpUnitStatus, entry);
  return FirstRead(unit != nullptr ? &unit->States : nullptr);
}

bool IsDimmerLightAvailable(const TStatusCache& cache, int entry) {
  const TDimmerLightStatus* unit = At(cache.DimmerLightStatus, entry);
  return FirstRead(unit != nullptr ? &unit->ChannelFlags : nullptr);
}

bool IsDimmerPumpAvailable(const TStatusCache& cache, int entry) {
  const TDimmerPumpStatus* unit = At(cache.DimmerPumpStatus, entry);
  return FirstRead(unit != nullptr ? &unit->States : nullptr);
}

}  // namespace reefdesk
