// What the status cache says of a unit: every index outside the cache, and
// no cache at all, is "not available" rather than a read past its end.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "unit_availability.h"

namespace reefdesk {
namespace {

TPowerUnitStatus PowerUnit(int unitIndex, std::vector<int> polled) {
  TPowerUnitStatus unit;
  unit.UnitIndex = unitIndex;
  unit.PolledStates = std::move(polled);
  return unit;
}

TDimmerLightStatus DimmerLight(std::vector<int> flags) {
  TDimmerLightStatus unit;
  unit.ChannelFlags = std::move(flags);
  return unit;
}

TDimmerPumpStatus DimmerPump(std::vector<int> states) {
  TDimmerPumpStatus unit;
  unit.States = std::move(states);
  return unit;
}

TStatusCache FilledCache() {
  TStatusCache cache;
  cache.MaxOutputs = 3;
  cache.PowerUnitStatus = {PowerUnit(0, {0x80 | 2, 0, -1}), PowerUnit(2, {1, 1, 1}),
                           PowerUnit(3, {0x80 | 1, 1, 1})};
  cache.SensorStatus = {{253, 0}, {kSensorValueNone, 0}, {-0x7FF0, 1}, {-0x7FF1, 0}};
  cache.PumpUnitStatus = {{{0, 0x80}}, {{-1, 0}}, {}};
  cache.DimmerLightStatus = {DimmerLight({1, -1}), DimmerLight({-1, 1}), {}};
  cache.DimmerPumpStatus = {DimmerPump({-1}), DimmerPump({0, 0}), {}};
  return cache;
}

// Each kind's test, and what it gives for the entries of the filled cache:
// a power unit is known once its first output is no longer "not read",
// whatever its on flag; a unit off the bus has empty lists.
const struct {
  const char* kind;
  bool (*available)(const TStatusCache&, int);
  std::vector<bool> entries;
} kKinds[] = {
    {"power unit", IsPowerUnitAvailable, {true, false, false}},
    {"sensor", IsSensorAvailable, {true, false, true, false}},
    {"pump unit", IsPumpUnitAvailable, {true, false, false}},
    {"dimmable light", IsDimmerLightAvailable, {true, false, false}},
    {"dimmable pump", IsDimmerPumpAvailable, {false, true, false}},
};

TEST(Availability, EachKindReadsItsEntry) {
  const TStatusCache cache = FilledCache();
  for (const auto& kind : kKinds) {
    for (std::size_t entry = 0; entry < kind.entries.size(); ++entry) {
      EXPECT_EQ(kind.available(cache, static_cast<int>(entry)), kind.entries[entry])
          << kind.kind << " " << entry;
    }
  }
}

// Indexes come from controller tables and from sequence rows: negative or
// past the cache, or any index when there is no cache.
TEST(Availability, OutsideTheCacheNothingIsAvailable) {
  const TStatusCache filled = FilledCache();
  const TStatusCache none;
  for (const auto& kind : kKinds) {
    for (int entry : {-1, 4, 255, 100000}) {
      EXPECT_FALSE(kind.available(filled, entry)) << kind.kind << " " << entry;
    }
    for (int entry : {-1, 0, 1}) {
      EXPECT_FALSE(kind.available(none, entry)) << kind.kind << " " << entry;
    }
  }
}

TEST(Availability, OutputStatesAreFoundByTheUnitsTableEntry) {
  const TStatusCache cache = FilledCache();
  EXPECT_EQ(CachedOutputState(cache, 0, 0), 0x82);
  EXPECT_EQ(CachedOutputState(cache, 0, 2), -1);
  EXPECT_EQ(CachedOutputState(cache, 3, 1), 1);
  EXPECT_EQ(CachedOutputState(cache, 1, 0), std::nullopt) << "entry 1 is not on the bus";
  EXPECT_EQ(CachedOutputState(cache, 0, 3), std::nullopt);
  EXPECT_EQ(CachedOutputState(cache, 0, -1), std::nullopt);
  EXPECT_EQ(CachedOutputState(TStatusCache{}, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace reefdesk
