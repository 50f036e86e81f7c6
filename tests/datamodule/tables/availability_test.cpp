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

TEST(Availability, EachKindReadsItsEntry) {
  const TStatusCache cache = FilledCache();
  // A power unit is known once its first output is no longer "not read",
  // whatever its on flag.
  EXPECT_TRUE(IsPowerUnitAvailable(cache, 0));
  EXPECT_FALSE(IsPowerUnitAvailable(cache, 1));
  EXPECT_FALSE(IsPowerUnitAvailable(cache, 2));
  EXPECT_TRUE(IsSensorAvailable(cache, 0));
  EXPECT_FALSE(IsSensorAvailable(cache, 1));
  EXPECT_TRUE(IsSensorAvailable(cache, 2));
  EXPECT_FALSE(IsSensorAvailable(cache, 3));
  EXPECT_TRUE(IsPumpUnitAvailable(cache, 0));
  EXPECT_FALSE(IsPumpUnitAvailable(cache, 1));
  EXPECT_TRUE(IsDimmerLightAvailable(cache, 0));
  EXPECT_FALSE(IsDimmerLightAvailable(cache, 1));
  EXPECT_FALSE(IsDimmerPumpAvailable(cache, 0));
  EXPECT_TRUE(IsDimmerPumpAvailable(cache, 1));
}

// Indexes come from controller tables and from sequence rows: negative, past
// the cache, or a unit off the bus whose lists are empty.
TEST(Availability, OutsideTheCacheNothingIsAvailable) {
  const TStatusCache filled = FilledCache();
  const TStatusCache none;
  for (const TStatusCache* cache : {&filled, &none}) {
    for (int entry : {-1, 4, 255, 100000}) {
      SCOPED_TRACE(entry);
      EXPECT_FALSE(IsPowerUnitAvailable(*cache, entry));
      EXPECT_FALSE(IsSensorAvailable(*cache, entry));
      EXPECT_FALSE(IsPumpUnitAvailable(*cache, entry));
      EXPECT_FALSE(IsDimmerLightAvailable(*cache, entry));
      EXPECT_FALSE(IsDimmerPumpAvailable(*cache, entry));
    }
  }
  EXPECT_FALSE(IsPumpUnitAvailable(filled, 2)) << "a unit off the bus has no pumps";
  EXPECT_FALSE(IsDimmerLightAvailable(filled, 2));
  EXPECT_FALSE(IsDimmerPumpAvailable(filled, 2));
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
