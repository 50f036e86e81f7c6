// The sensor output programmes and the blackout programmes evaluated over a
// status cache with one power unit of four outputs, and the programmes'
// locks.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "blackout_states.h"
#include "output_program_locks.h"
#include "sensor_programs.h"
#include "status_cache_builder.h"

namespace reefdesk::cache {
namespace {

// Each value indexes both Cache.SensorStatus and Sensors, so the three entries built there must
// keep this order.
constexpr int kTemperature = 0;  // sensor entries
constexpr int kPh = 1;
constexpr int kLevelInput = 2;
// Both flags share a number with the programme row in the low bits. A row without kAboveBand acts
// on state 1 instead of state 2.
constexpr int kAboveBand = 0x40;  // UsciteProgrammiSensori.Programma flags
constexpr int kSwitchOn = 0x80;
constexpr int kUnitEntry = 3;

// The unit entry sits above the low four bits and the outlet within them: Output(1) is 3 << 4 | 1
// = 0x31.
constexpr int Output(int outlet) { return kUnitEntry << 4 | outlet; }

// Programs, Outputs and Sensors are the tables a test fills in. Cache carries states, ticks and
// locks from one Evaluate to the next, so successive calls act as successive cycles.
class SensorPrograms : public testing::Test {
 protected:
  SensorPrograms() {
    TStatusCacheShape shape;
    // Entry 3 is the cache's first power unit, so a table entry and its position in
    // PowerUnitStatus differ here on purpose.
    shape.PowerUnits = {{kUnitEntry, 4}};
    shape.Sensors = 3;
    shape.OutputPrograms = 2;
    Cache = BuildStatusCache(shape);
  }

  void SetValue(int sensor, int value) {
    Cache.SensorStatus[static_cast<std::size_t>(sensor)].Value = value;
  }

  void Evaluate(std::int64_t now) {
    // The curve lookup goes through this fixture, so a CurveValue changed between two calls takes
    // effect at the next one.
    const TSensorProgramInputs inputs{Programs,         Outputs,
                                      Sensors,          [this](int curve) { return Curve(curve); },
                                      FirmwareAbove700, now};
    EvaluateSensorPrograms(Cache, inputs, StatusChanged);
  }

  // What the programmes ask of an outlet: the priority of the winning sensor, plus 0x80 to switch
  // on, so 90 | 0x80 is on and 90 alone is off. 0 means that no programme asks anything.
  int Asked(int outlet) const {
    return Cache.PowerUnitStatus[0].ProgramStates[static_cast<std::size_t>(outlet)];
  }
  const TOutputProgramLock& Lock(int program) const {
    return Cache.OutputProgramLocks[static_cast<std::size_t>(program)];
  }

  TStatusCache Cache;
  std::vector<TOutputProgram> Programs;
  std::vector<TProgramOutput> Outputs;
  // Each entry tells whether the sensor is a digital input, then its priority.
  std::vector<TProgramSensor> Sensors = {{false, 90}, {false, 80}, {true, 110}};
  std::optional<int> CurveValue;
  // The curve number is ignored: whichever curve a programme names, it gets CurveValue, and an
  // empty one stands for a curve not set.
  std::optional<int> Curve(int) const { return CurveValue; }
  bool FirmwareAbove700 = true;
  bool StatusChanged = false;
};

TEST_F(SensorPrograms, HysteresisAroundTheReference) {
  // Greater than 250 with a band of 5: on above 255, then held above 250.
  Programs = {{kTemperature, 250, 5, 5, 0}};
  Outputs = {{0 | kAboveBand | kSwitchOn, Output(1)}};
  struct TStep {
    int Value;
    std::uint8_t State;
  };
  // The order matters, because 251 and 249 give 2 and 1 only by holding the state before them.
  // Both band edges are exclusive: 255 does not switch on above, and it takes less than 245 to
  // enter state 1, so 246 stays at 0.
  const TStep steps[] = {{255, 0}, {256, 2}, {251, 2}, {250, 0},
                         {246, 0}, {244, 1}, {249, 1}, {250, 0}};
  for (const TStep& step : steps) {
    SetValue(kTemperature, step.Value);
    Evaluate(1000);
    EXPECT_EQ(Lock(0).State, step.State) << step.Value;
    // The row carries kAboveBand, so in state 1, at 244 and 249, the outlet gets no request at
    // all.
    EXPECT_EQ(Asked(1), step.State == 2 ? (90 | 0x80) : 0) << "only the side the row acts on";
  }
}

// Both programmes are in state 2 and want the same outlet, one off and one on. Comparing the
// stored values would pick pH, since 80 | 0x80 = 208 is more than 90; the priority must be
// compared without the switch-on bit.
TEST_F(SensorPrograms, TheHigherPriorityWinsAnOutputInEitherOrder) {
  SetValue(kTemperature, 300);
  SetValue(kPh, 300);
  const TOutputProgram temperature{kTemperature, 250, 5, 5, 0};
  const TOutputProgram ph{kPh, 250, 5, 5, 0};
  // Only the programme rows change places; the output rows keep temperature first and follow
  // through the row number in their low bits.
  for (bool temperatureFirst : {true, false}) {
    Programs = temperatureFirst ? std::vector{temperature, ph} : std::vector{ph, temperature};
    const int temperatureRow = temperatureFirst ? 0 : 1;
    Outputs = {{temperatureRow | kAboveBand, Output(2)},
               {(1 - temperatureRow) | kAboveBand | kSwitchOn, Output(2)}};
    Evaluate(1000);
    EXPECT_EQ(Asked(2), 90) << "temperature (90) over pH (80), output off as it asks";
  }
}

// Both programmes are first brought to state 2, so the zeros afterwards show a state being dropped
// and not one that was never set. No output rows are needed for a programme to reach its state.
TEST_F(SensorPrograms, ProgrammesThatCannotRunAreInactive) {
  Programs = {{kTemperature, 250, 5, 5, 0}, {kPh, 250, 5, 5, 0}};
  SetValue(kTemperature, 300);
  SetValue(kPh, 300);
  Evaluate(1000);
  ASSERT_EQ(Lock(0).State, 2);
  ASSERT_EQ(Lock(1).State, 2);

  // The reading of sensor 0 is still 300, so only the sensor number, beyond the three entries, can
  // stop this programme.
  Programs[0].SensorControl = 7;  // no such sensor
  SetValue(kPh, kSensorValueNone);
  Evaluate(2000);
  EXPECT_EQ(Lock(0).State, 0);
  EXPECT_EQ(Lock(1).State, 0) << "a reading not valid";
}

TEST_F(SensorPrograms, OutputsOutsideTheCacheArePassedOver) {
  Programs = {{kTemperature, 250, 5, 5, 0}};
  SetValue(kTemperature, 300);
  // One bad row does not stop the programme: the row for outlet 0 still takes effect and the state
  // stays 2.
  Outputs = {{kAboveBand, Output(9)}, {kAboveBand, Output(0)}};  // outlet 9 of a 4-output unit
  Evaluate(1000);
  EXPECT_EQ(Lock(0).State, 2);
  EXPECT_EQ(Asked(0), 90);

  // Here the only row names unit 5, which the cache does not hold, and the programme falls back to
  // state 0 although its reading has not changed.
  Outputs = {{kAboveBand, 5 << 4 | 0}};  // a unit entry without a cache entry
  Evaluate(2000);
  EXPECT_EQ(Lock(0).State, 0);
}

TEST_F(SensorPrograms, ACurveGivesTheReference) {
  // With 0x80 on the sensor the second field is a curve number, not the reference. Taken as a
  // reference, 4 would leave 300 above the band throughout.
  Programs = {{kTemperature | 0x80, 4, 5, 5, 0}};
  Outputs = {{kAboveBand, Output(0)}};
  SetValue(kTemperature, 300);
  CurveValue = 290;
  Evaluate(1000);
  EXPECT_EQ(Lock(0).State, 2);
  // 300 is now below 310 - 5, so the state goes straight from 2 to 1 in one cycle.
  CurveValue = 310;
  Evaluate(2000);
  EXPECT_EQ(Lock(0).State, 1);
  CurveValue.reset();  // a curve not set
  Evaluate(3000);
  EXPECT_EQ(Lock(0).State, 0);
}

TEST_F(SensorPrograms, ATimeLimitLatchesTheProgramme) {
  Programs = {{kTemperature, 250, 5, 5, 0x0005}};  // five seconds
  Outputs = {{kAboveBand, Output(0)}};
  SetValue(kTemperature, 300);
  // In 32 bits this tick would be cut to 0, and the ActionTick check below would fail.
  Evaluate(0x1'0000'0000LL);  // ticks past 32 bits
  EXPECT_EQ(Lock(0).ActionTick, 0x1'0000'0000LL);
  Evaluate(0x1'0000'0000LL + 5000);
  EXPECT_EQ(Asked(0), 90);
  EXPECT_FALSE(StatusChanged);
  // The limit itself is still allowed: 5000 ms after the start the programme runs, and one
  // millisecond later it latches. Latching also clears the state and takes back the request for
  // the outlet.
  Evaluate(0x1'0000'0000LL + 5001);
  EXPECT_EQ(Lock(0).Locked, 1);
  EXPECT_EQ(Lock(0).State, 0);
  EXPECT_TRUE(StatusChanged);
  EXPECT_EQ(Asked(0), 0);

  // This works on the cache's own locks, so the unlocking below shows in Cache.OutputProgramLocks.
  TOutputProgramLocks locks(Cache.OutputProgramLocks);
  // Holds the sensor of each programme by row, which is how a locked row is traced to its sensor.
  const std::vector<int> programSensors = {kTemperature};
  EXPECT_TRUE(HasLockedSensorProgram(Cache.OutputProgramLocks, kTemperature, programSensors));
  EXPECT_FALSE(HasLockedSensorProgram(Cache.OutputProgramLocks, kPh, programSensors));
  locks.UnlockSensorPrograms(kTemperature, programSensors);
  EXPECT_FALSE(HasLockedSensorProgram(Cache.OutputProgramLocks, kTemperature, programSensors));
  // This is 6000 ms after the first start, past the five seconds, so the limit must count from a
  // new start once the programme is unlocked.
  Evaluate(0x1'0000'0000LL + 6000);
  EXPECT_EQ(Asked(0), 90) << "runs again once unlocked";
}

TEST_F(SensorPrograms, ALimitOfZeroNeverLatches) {
  Programs = {{kTemperature, 250, 5, 5, 0}};
  SetValue(kTemperature, 300);
  Evaluate(0);
  // 400 days are 34,560,000,000 ms. The LL keeps the product from overflowing an int.
  Evaluate(400LL * 86'400'000);
  EXPECT_EQ(Lock(0).Locked, 0);
  EXPECT_EQ(Lock(0).State, 2);
}

TEST_F(SensorPrograms, ADigitalInputWaitsItsDelayThenHoldsItsMinimum) {
  // At reading 2: active; it acts after DeltaMax 10 s and stays on at least
  // DeltaMin 5 s from then.
  Programs = {{kLevelInput, 2, 5, 10, 0}};
  Outputs = {{kSwitchOn, Output(3)}};
  SetValue(kLevelInput, 2);
  Evaluate(1000);
  EXPECT_EQ(Lock(0).State, 1);
  EXPECT_EQ(Asked(3), 0) << "still waiting";
  // The delay ends at exactly 1000 + 10,000 ms, and the minimum on-time counts from this tick, not
  // from when the input became active.
  Evaluate(11000);
  EXPECT_EQ(Asked(3), 110 | 0x80);
  SetValue(kLevelInput, 1);
  // 11,000 + 5,000 = 16,000 is still within the minimum; the first tick after it releases the
  // outlet.
  Evaluate(16000);
  EXPECT_EQ(Asked(3), 110 | 0x80) << "held for its minimum";
  Evaluate(16001);
  EXPECT_EQ(Lock(0).State, 0);
  EXPECT_EQ(Asked(3), 0);

  // Up to firmware 7.00 there is no delay.
  FirmwareAbove700 = false;
  SetValue(kLevelInput, 2);
  Evaluate(20000);
  EXPECT_EQ(Asked(3), 110 | 0x80);
}

TEST_F(SensorPrograms, NothingWithoutPowerUnits) {
  // The sensor and the programme would give state 2, so only the lack of power units keeps it at
  // 0.
  Cache.PowerUnitStatus.clear();
  Programs = {{kTemperature, 250, 5, 5, 0}};
  SetValue(kTemperature, 300);
  Evaluate(1000);
  EXPECT_EQ(Lock(0).State, 0);
}

TEST_F(SensorPrograms, BlackoutProgrammesHoldTheirOutputs) {
  // Each row gives the failure length in seconds that must be exceeded, the seconds to hold after
  // the power returns, and the output.
  const std::vector<TBlackoutHold> programs = {
      {60, 600, Output(1)},   // a failure longer than a minute: 10 minutes
      {600, 900, Output(2)},  // only after failures longer than 10 minutes
      {0, 0, Output(3)},      // free
      {0, 900, Output(11)},   // outside the unit
  };
  // The power returned 300 s ago after a failure of 120 s. The first row holds, as 120 > 60 and
  // 300 < 600; the second does not, as 120 is not above 600.
  const TBlackoutCounters counters{300, 120};
  // The states are worked out anew at each call, so this old value must go even though no row
  // holds outlet 3.
  Cache.PowerUnitStatus[0].BlackoutStates[3] = 50;  // from an earlier cycle
  ComputeBlackoutStates(Cache, programs, &counters);
  EXPECT_EQ(Cache.PowerUnitStatus[0].BlackoutStates, (std::vector<int>{0, 50, 0, 0}));

  // 600 s after the return the first row's 600 s are over: the end of the hold is exclusive.
  const TBlackoutCounters later{600, 120};
  ComputeBlackoutStates(Cache, programs, &later);
  EXPECT_EQ(Cache.PowerUnitStatus[0].BlackoutStates, (std::vector<int>{0, 0, 0, 0}));

  // Set by hand so that the next check proves the state is cleared and not merely left at 0.
  Cache.PowerUnitStatus[0].BlackoutStates[1] = 50;
  ComputeBlackoutStates(Cache, programs, nullptr);
  EXPECT_EQ(Cache.PowerUnitStatus[0].BlackoutStates, (std::vector<int>{0, 0, 0, 0}))
      << "without the counters nothing is held";
}

}  // namespace
}  // namespace reefdesk::cache
