// The status cache as it is made at connect from the shape of the system.
#include <gtest/gtest.h>

#include <vector>

#include "status_cache_builder.h"

namespace reefdesk::cache {
namespace {

// A unit is given as its table entry and its number of outputs. Every unit's vectors take the
// largest count, so the unit with four outputs has two trailing states that belong to no output of
// its own.
TEST(StatusCacheBuilder, PowerUnitsShareTheLargestOutputCount) {
  TStatusCacheShape shape;
  shape.PowerUnits = {{0, 4}, {3, 6}};
  shape.OutputPrograms = 5;
  const TStatusCache cache = BuildStatusCache(shape);
  EXPECT_EQ(cache.MaxOutputs, 6);
  ASSERT_EQ(cache.PowerUnitStatus.size(), 2u);
  EXPECT_EQ(cache.PowerUnitStatus[1].UnitIndex, 3);
  for (const TPowerUnitStatus& unit : cache.PowerUnitStatus) {
    EXPECT_EQ(unit.ProgramStates, std::vector<int>(6, 0));
    EXPECT_EQ(unit.BlackoutStates, std::vector<int>(6, 0));
    EXPECT_EQ(unit.ExtraStates, std::vector<int>(6, 0));
    // The polled states start at 1, unlike the other vectors, which start at 0.
    EXPECT_EQ(unit.PolledStates, std::vector<int>(6, 1)) << "not read yet";
    EXPECT_FALSE(unit.NextDownloadTick) << "the first cycle sends the whole state";
  }
  EXPECT_EQ(cache.OutputProgramLocks.size(), 5u);
}

// Units that report no outputs count as no units: they get no entry, and with nothing to switch
// the five programmes get no locks.
TEST(StatusCacheBuilder, NoPowerUnitsMeansNoProgrammeLocks) {
  for (const std::vector<TPowerUnitShape>& units :
       {std::vector<TPowerUnitShape>{}, std::vector<TPowerUnitShape>{{0, 0}, {1, 0}}}) {
    TStatusCacheShape shape;
    shape.PowerUnits = units;
    shape.OutputPrograms = 5;
    const TStatusCache cache = BuildStatusCache(shape);
    EXPECT_TRUE(cache.PowerUnitStatus.empty());
    EXPECT_EQ(cache.MaxOutputs, 0);
    EXPECT_TRUE(cache.OutputProgramLocks.empty());
  }
}

TEST(StatusCacheBuilder, ComplexProgrammesSeededFromTheControllersCounters) {
  TStatusCacheShape shape;
  // The tick is set small so that times reckoned back from it fall below 0, which signed ticks
  // must allow.
  shape.ConnectTick = 5'000;  // five seconds after the tick count began
  TComplexProgramShape complex;
  complex.Programs = 3;
  // 0xC002 is an active programme with 2 days in its low bits, and 0xFFFE is a locked one. The
  // third programme has no counter.
  complex.ActivationCounters = std::vector<int>{0xC002, 0xFFFE};  // shorter than the programmes
  complex.DosingRows = 2;
  complex.DosingCounters = std::vector<int>{30};
  complex.AlarmRows = 4;
  shape.Complex = complex;
  const TStatusCache cache = BuildStatusCache(shape);

  ASSERT_EQ(cache.ComplexStates.size(), 3u);
  EXPECT_EQ(cache.ComplexStates[0].State, crsActive);
  // 5,000 - 172,800,000 gives -172,795,000, a valid tick and not a sign that none is set.
  EXPECT_EQ(cache.ComplexStates[0].ActivatedTick, 5'000 - 2 * 86'400'000LL) << "before 0";
  EXPECT_EQ(cache.ComplexStates[1].State, crsLocked);
  EXPECT_EQ(cache.ComplexStates[2].State, crsIdle) << "a counter the item lacks reads 0";
  ASSERT_EQ(cache.ComplexCounters.size(), 2u);
  // The dosing counter is in seconds, so 30 becomes 30,000 ms before the connect tick. The second
  // row has no counter, reads 0 and gets the connect tick itself.
  EXPECT_EQ(cache.ComplexCounters[0].LastTick, 5'000 - 30'000);
  EXPECT_EQ(cache.ComplexCounters[1].LastTick, 5'000);
  ASSERT_EQ(cache.ComplexAlarms.size(), 4u);
  // -1 marks an alarm row that belongs to no programme; 0 could not, as it is a valid programme
  // row.
  EXPECT_EQ(cache.ComplexAlarms[3].Program, -1);

  // Without counter items nothing is seeded and no tick is set.
  complex.ActivationCounters.reset();
  // An absent item differs from one that is too short: a missing element reads as 0 and still
  // gives a dosing row a tick, while a missing item leaves the tick empty.
  complex.DosingCounters.reset();
  complex.AlarmRows.reset();
  shape.Complex = complex;
  const TStatusCache bare = BuildStatusCache(shape);
  EXPECT_EQ(bare.ComplexStates[0].State, crsIdle);
  EXPECT_FALSE(bare.ComplexStates[0].ActivatedTick);
  EXPECT_FALSE(bare.ComplexCounters[0].LastTick);
  EXPECT_TRUE(bare.ComplexAlarms.empty());
}

TEST(StatusCacheBuilder, UnitsOfEveryKindAndOnesOffTheBus) {
  TStatusCacheShape shape;
  shape.Sensors = 3;
  // These lists hold one count per unit, with 0 for a unit off the bus. Such a unit keeps an entry
  // with empty vectors, so positions still match the unit list; power units without outputs are
  // left out instead.
  shape.PumpUnits = {2, 0};
  // The first unit has three channels, one moon entry and the on/off bits 0b101. Bit 0 is the
  // first channel, which gives 1, 0, 1 below.
  shape.DimmerLights = {{3, 1, 0b101}, {}};
  shape.DimmerPumps = {0, 4};
  const TStatusCache cache = BuildStatusCache(shape);

  ASSERT_EQ(cache.SensorStatus.size(), 3u);
  // Sensors start without a valid reading, not at 0, which could pass for a measured value.
  EXPECT_EQ(cache.SensorStatus[2].Value, kSensorValueNone);
  ASSERT_EQ(cache.PumpUnitStatus.size(), 2u);
  EXPECT_EQ(cache.PumpUnitStatus[0].States, std::vector<int>(2, 0));
  EXPECT_TRUE(cache.PumpUnitStatus[1].States.empty());
  ASSERT_EQ(cache.DimmerLightStatus.size(), 2u);
  const TDimmerLightStatus& light = cache.DimmerLightStatus[0];
  EXPECT_EQ(light.ChannelOnOff, (std::vector<std::uint8_t>{1, 0, 1}));
  EXPECT_EQ(light.ChannelLevels.size(), 3u);
  EXPECT_EQ(light.ChannelProgramLevels.size(), 3u);
  EXPECT_EQ(light.MoonFlags.size(), 1u);
  EXPECT_TRUE(cache.DimmerLightStatus[1].ChannelFlags.empty());
  ASSERT_EQ(cache.DimmerPumpStatus.size(), 2u);
  EXPECT_TRUE(cache.DimmerPumpStatus[0].States.empty());
  EXPECT_EQ(cache.DimmerPumpStatus[1].ProgramLevels, std::vector<int>(4, 0));
}

TEST(StatusCacheBuilder, ARebuildKeepsNothingOfTheLastSystem) {
  TStatusCacheShape withPumps;
  withPumps.DimmerPumps = {4};
  TStatusCache cache = BuildStatusCache(withPumps);
  ASSERT_EQ(cache.DimmerPumpStatus.size(), 1u);
  // The builder gets only the shape, and the assignment replaces the whole cache, so whatever the
  // new shape lacks ends up empty.
  cache = BuildStatusCache(TStatusCacheShape{});
  EXPECT_TRUE(cache.DimmerPumpStatus.empty());
  EXPECT_TRUE(cache.ComplexStates.empty());
}

}  // namespace
}  // namespace reefdesk::cache
