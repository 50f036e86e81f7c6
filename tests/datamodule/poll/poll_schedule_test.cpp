#include "poll_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace reefdesk::poll {
namespace {

constexpr std::int64_t kCycleMs = 250;

// Two analogue sensors, a digital one and an analogue sensor off the bus;
// three power units of which the second is off the bus; two dosing-pump
// units, one dimmable-light and two dimmable-pump units.
TPollSystem MixedSystem() {
  TPollSystem system;
  system.Sensors = {{false, true}, {true, true}, {false, true}, {false, false}};
  system.PowerUnits = {true, false, true};
  system.PumpUnits = {true, true};
  system.DimmerLightUnits = {true};
  system.DimmerPumpUnits = {true, true};
  return system;
}

struct TRun {
  std::vector<TPollPlan> Plans;
  std::vector<std::int64_t> Ticks;
  TPollState State;
};

// Cycles every 250 ms from start; a due resync succeeds at once.
TRun RunCycles(const TPollSystem& system, std::int64_t start, int cycles) {
  TRun run;
  run.State.LastSecondTick = start - 2000;
  run.State.LastResyncTick = start - 25000;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    const std::int64_t now = start + cycle * kCycleMs;
    TPollPlan plan = PlanPollCycle(run.State, system, now);
    if (plan.Resync) run.State.LastResyncTick = now;
    run.Plans.push_back(plan);
    run.Ticks.push_back(now);
  }
  return run;
}

class PollScheduleOverCycles : public testing::TestWithParam<std::int64_t> {};

TEST_P(PollScheduleOverCycles, ReadsWhatEachCycleAsksAndNoMore) {
  const TPollSystem system = MixedSystem();
  const TRun run = RunCycles(system, GetParam(), 44);
  std::vector<int> powerUnits;
  std::vector<int> analogueReads;
  std::vector<int> moduleCycles;
  std::vector<std::int64_t> resyncTicks;
  for (std::size_t cycle = 0; cycle < run.Plans.size(); ++cycle) {
    const TPollPlan& plan = run.Plans[cycle];
    SCOPED_TRACE(cycle);
    // One power unit each cycle, never the one off the bus.
    ASSERT_TRUE(plan.PowerUnit.has_value());
    EXPECT_NE(*plan.PowerUnit, 1);
    powerUnits.push_back(*plan.PowerUnit);
    if (plan.OneSecond) {
      // All digital inputs on the bus, one unit of each pump and dimmer kind.
      EXPECT_EQ(plan.Sensors, std::vector<int>{1});
      EXPECT_TRUE(plan.PumpUnit && plan.DimmerLightUnit && plan.DimmerPumpUnit);
    } else {
      // The next analogue sensor on the bus, nothing of the pump kinds.
      ASSERT_EQ(plan.Sensors.size(), 1u);
      EXPECT_TRUE(plan.Sensors[0] == 0 || plan.Sensors[0] == 2);
      analogueReads.push_back(plan.Sensors[0]);
      EXPECT_FALSE(plan.PumpUnit || plan.DimmerLightUnit || plan.DimmerPumpUnit);
    }
    EXPECT_EQ(plan.EthernetCheck, plan.SmsCheck);
    if (plan.EthernetCheck) moduleCycles.push_back(static_cast<int>(cycle));
    if (plan.Resync) resyncTicks.push_back(run.Ticks[cycle] - GetParam());
  }
  EXPECT_EQ(moduleCycles, (std::vector<int>{0, 11, 22, 33}));
  EXPECT_EQ(resyncTicks, (std::vector<std::int64_t>{0}));  // 44 cycles are 10.75 s
  // The power units on the bus take turns.
  for (std::size_t cycle = 1; cycle < powerUnits.size(); ++cycle) {
    EXPECT_NE(powerUnits[cycle], powerUnits[cycle - 1]);
  }
  // The analogue sensors take turns.
  for (std::size_t read = 1; read < analogueReads.size(); ++read) {
    EXPECT_NE(analogueReads[read], analogueReads[read - 1]);
  }
  // A one-second cycle every fifth cycle of 250 ms (more than 1000 ms apart).
  int oneSecond = 0;
  for (const TPollPlan& plan : run.Plans) oneSecond += plan.OneSecond;
  EXPECT_EQ(oneSecond, 9);
  EXPECT_TRUE(run.State.SensorPassDone);
  EXPECT_TRUE(run.State.DimmerLightPassDone);
}

// Across the 32-bit wrap of a millisecond counter the schedule is the same.
INSTANTIATE_TEST_SUITE_P(Clocks, PollScheduleOverCycles,
                         testing::Values(std::int64_t{100000}, (std::int64_t{1} << 32) - 1000));

TEST(PollSchedule, ResyncsEveryTwentySeconds) {
  const std::int64_t start = (std::int64_t{1} << 32) - 1000;
  const TRun run = RunCycles(MixedSystem(), start, 244);
  std::vector<std::int64_t> resyncs;
  for (std::size_t cycle = 0; cycle < run.Plans.size(); ++cycle) {
    if (run.Plans[cycle].Resync) resyncs.push_back(run.Ticks[cycle] - start);
  }
  // More than 20 s after the last: the first 250-ms tick past it.
  EXPECT_EQ(resyncs, (std::vector<std::int64_t>{0, 20250, 40500, 60750}));
}

TEST(PollSchedule, PumpAndDimmerUnitsRotateAndSkipUnitsOffTheBus) {
  TPollSystem system = MixedSystem();
  system.PumpUnits = {true, false, true};
  const TRun run = RunCycles(system, 0, 40);
  std::vector<int> pumps;
  std::vector<int> dimmerPumps;
  for (const TPollPlan& plan : run.Plans) {
    if (!plan.OneSecond) continue;
    pumps.push_back(plan.PumpUnit.value_or(-1));
    dimmerPumps.push_back(plan.DimmerPumpUnit.value_or(-1));
  }
  EXPECT_EQ(pumps, (std::vector<int>{0, -1, 2, 0, -1, 2, 0, -1}));
  EXPECT_EQ(dimmerPumps, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(PollSchedule, OnlyDigitalSensorsCompleteThePassWithoutAReading) {
  TPollSystem system;
  system.Sensors = {{true, true}, {true, true}};
  TPollState state;
  state.LastSecondTick = 0;
  const TPollPlan plan = PlanPollCycle(state, system, 500);
  EXPECT_FALSE(plan.OneSecond);
  EXPECT_TRUE(plan.Sensors.empty());
  EXPECT_TRUE(state.SensorPassDone);
  EXPECT_EQ(state.SensorIndex, 0);
}

TEST(PollSchedule, ASingleSensorOrLightUnitCompletesItsPass) {
  TPollSystem system;
  system.Sensors = {{false, true}};
  system.DimmerLightUnits = {true};
  TPollState state;
  state.LastSecondTick = 0;
  PlanPollCycle(state, system, 500);
  EXPECT_TRUE(state.SensorPassDone);
  PlanPollCycle(state, system, 1600);
  EXPECT_TRUE(state.DimmerLightPassDone);
}

TEST(PollSchedule, WithoutLightUnitsThePassNeverCompletes) {
  TPollSystem system = MixedSystem();
  system.DimmerLightUnits.clear();
  EXPECT_FALSE(RunCycles(system, 0, 44).State.DimmerLightPassDone);
}

TEST(PollSchedule, PowerUnitsOffTheBusGiveNoUnitAndKeepTheRotationInside) {
  TPollSystem system;
  system.PowerUnits = {false, false};
  TPollState state;
  state.PowerUnitIndex = 7;  // a table that shrank since the last connect
  EXPECT_FALSE(PlanPollCycle(state, system, 0).PowerUnit);
  EXPECT_LT(state.PowerUnitIndex, 2);
}

TEST(PollSchedule, ModuleCountdownChecksEveryEleventhCycle) {
  int countdown = 0;
  std::vector<int> checks;
  for (int cycle = 0; cycle < 34; ++cycle) {
    if (TakeModuleCheck(countdown)) checks.push_back(cycle);
  }
  EXPECT_EQ(checks, (std::vector<int>{0, 11, 22, 33}));
}

}  // namespace
}  // namespace reefdesk::poll
