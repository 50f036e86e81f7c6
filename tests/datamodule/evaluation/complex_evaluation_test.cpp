// The complex programmes run over a status cache of one power unit of four
// outputs, three sensors, two dosing-pump units (one off the bus), a
// dimmable-pump and a dimmable-light unit, with the programme tables in
// memory. Each cycle runs as the poll runs it: the output requests cleared
// first, then the evaluation at the cycle's tick and controller clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "complex_evaluation.h"
#include "complex_run_state.h"
#include "program_table_in_memory.h"
#include "relation_fields.h"
#include "status_cache_builder.h"

namespace reefdesk::evaluation {
namespace {

using test::TProgramRowsInMemory;

constexpr int F = 255;           // a free row
constexpr int kUnit = 2;         // DefinizioneCiabatte entry of the power unit
constexpr int kTemperature = 0;  // sensor entries
constexpr int kPh = 1;
constexpr int kLevelInput = 2;
// The same flag serves in two places. In an output row it is joined to the output number, in a
// request to the priority: kOn | 90 asks for on at priority 90, while a bare 110 carries its
// priority with the flag clear.
constexpr int kOn = 0x80;
constexpr int kGreater = 1;
constexpr int kEqual = 0;
constexpr double kMonday = 46104;
constexpr std::int64_t kMinute = 60'000;

// An hour is 3600 s and so 1800 two-second units: Units(22) is 39600.
constexpr int Units(int hours) { return hours * 1800; }

// Condition rows: programme, sensor, comparison, reference, hysteresis, wait,
// repetition.
std::vector<int> Condition(int program, int sensor, int compare, int reference, int hysteresis = 0,
                           int wait = 0) {
  return {program, sensor, compare, reference, hysteresis, wait, 0};
}

// The time fields are written through SetRelationField rather than laid out by hand, so the row
// gets the packing the evaluator reads. The sensor column holds kTimeCondition, which sets such a
// row apart from a sensor condition.
std::vector<int> TimeCondition(int program, int start, int end, int day, int repeat) {
  TProgramRowsInMemory table({{program, programs::kTimeCondition, 0, 0, 0, 0, 0}});
  programs::TTableRelationRow row(table, 0);
  programs::SetRelationField(row, 6, start);
  programs::SetRelationField(row, 7, end);
  programs::SetRelationField(row, 8, day);
  programs::SetRelationField(row, 9, repeat);
  return table.Table.front();
}

// Tests fill the tables and sensor values, run Cycle at ticks of their choice and read the results
// from Cache. Ticks should not go backwards on the same cache, since activations, waits and dose
// intervals are measured from ticks kept there.
class ComplexPrograms : public testing::Test {
 protected:
  ComplexPrograms() : Cache(FreshCache()) {}

  // Kept apart from the constructor so that a test can return to the starting state halfway
  // through. The second pump unit has 0 pumps, which stands for a unit off the bus.
  static TStatusCache FreshCache() {
    cache::TStatusCacheShape shape;
    shape.PowerUnits = {{kUnit, 4}};
    shape.Sensors = 3;
    shape.Complex = cache::TComplexProgramShape{3, std::nullopt, 3, std::nullopt, 4};
    shape.PumpUnits = {3, 0};
    shape.DimmerPumps = {2};
    shape.DimmerLights = {{3, 1, 0}};
    return cache::BuildStatusCache(shape);
  }

  TComplexOutcome Cycle(std::int64_t now, double clock = kMonday + 0.5) {
    // Requests are kept by priority, so one left from the cycle before would hide that a programme
    // has stopped asking. Only the power units are cleared here; dimmer levels stay as the last
    // cycle or the test left them.
    for (TPowerUnitStatus& unit : Cache.PowerUnitStatus) {
      std::fill(unit.ProgramStates.begin(), unit.ProgramStates.end(), 0);
    }
    // Built anew for each cycle, so a test can change a table, the firmware flag or CurveValue
    // between two cycles. The curve function ignores the curve number and gives CurveValue for
    // whichever curve is asked.
    const TComplexProgramInputs inputs{ProgramTimes,
                                       {Conditions, Outputs, Dosing, Dimmers},
                                       Windows,
                                       Sensors,
                                       [this](int) { return CurveValue; },
                                       clock,
                                       FirmwareAbove700,
                                       now};
    // The evaluator lives for one cycle only, so whatever must last to the next, such as states,
    // activation ticks and dose counters, has to be in Cache.
    return TComplexProgramEvaluator(Cache, inputs).EvaluatePrograms();
  }

  // Doses given by a cycle every 250 ms from `from` to `to`, both included.
  std::vector<std::int64_t> DoseTicks(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> ticks;
    // The 250 ms step decides the expected ticks: something due just after 60,000 ms is first seen
    // at 60,250.
    for (std::int64_t now = from; now <= to; now += 250) {
      for (std::size_t i = 0; i < Cycle(now).Doses.size(); ++i) ticks.push_back(now);
    }
    return ticks;
  }

  void SetValue(int sensor, int value) {
    Cache.SensorStatus[static_cast<std::size_t>(sensor)].Value = value;
  }
  // Index 0 is the place in the cache of the unit that output rows call kUnit. A result of 0 means
  // that nothing was asked of the output.
  int Asked(int output) const {
    return Cache.PowerUnitStatus[0].ProgramStates[static_cast<std::size_t>(output)];
  }
  TComplexProgramState& State(int program) {
    return Cache.ComplexStates[static_cast<std::size_t>(program)];
  }

  TStatusCache Cache;
  // One entry per programme; 0 sets no time limit.
  std::vector<int> ProgramTimes = {0, 0, 0};
  TProgramRowsInMemory Conditions{{}};
  TProgramRowsInMemory Outputs{{}};
  TProgramRowsInMemory Dosing{{}};
  TProgramRowsInMemory Dimmers{{}};
  std::vector<programs::TValidityWindow> Windows;
  // In the order of the sensor entries: whether the input is digital, then the priority its
  // conditions give a request. A programme with several condition rows asks at the highest of them
  // plus one.
  std::vector<cache::TProgramSensor> Sensors = {{false, 90}, {false, 80}, {true, 110}};
  // Empty stands for a curve that is not set, and a condition that refers to it then does not
  // hold.
  std::optional<int> CurveValue;
  bool FirmwareAbove700 = true;
};

TEST_F(ComplexPrograms, HysteresisActivatesAboveTheBandAndHoldsAboveTheReference) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250, 5)};
  Outputs.Table = {{0, kUnit, kOn | 1}};
  struct TStep {
    int Value;
    std::uint8_t State;
  };
  // The steps depend on their order: 251 holds only because 256 made the programme active before
  // it. From idle it would need more than 250 + 5.
  const TStep steps[] = {{255, crsIdle}, {256, crsActive}, {251, crsActive}, {250, crsIdle}};
  std::int64_t now = 0;
  for (const TStep& step : steps) {
    SetValue(kTemperature, step.Value);
    Cycle(now += 250);
    EXPECT_EQ(State(0).State, step.State) << step.Value;
    EXPECT_EQ(Asked(1), step.State == crsActive ? (kOn | 90) : 0) << step.Value;
  }
}

TEST_F(ComplexPrograms, MinimumOnTimeHoldsAnActiveProgramme) {
  // With bit 15 set, the hysteresis column holds a minimum on-time in seconds, here 60, in place
  // of a band.
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250, 0x8000 | 60)};
  Outputs.Table = {{0, kUnit, kOn | 0}};
  SetValue(kTemperature, 260);
  Cycle(1'000);
  EXPECT_EQ(State(0).ActivatedTick, 1'000);
  SetValue(kTemperature, 200);
  Cycle(60'999);
  EXPECT_EQ(Asked(0), kOn | 90) << "within the minute";
  // Active since 1,000, so exactly 60,000 ms have passed and the minimum is over. The reading of
  // 200 counts again and ends the activation.
  Cycle(61'000);
  EXPECT_EQ(State(0).State, crsIdle);
  EXPECT_EQ(Asked(0), 0);
  EXPECT_FALSE(State(0).ActivatedTick);
}

TEST_F(ComplexPrograms, PrioritiesOfRequests) {
  SetValue(kTemperature, 300);
  SetValue(kPh, 800);
  SetValue(kLevelInput, 1);
  struct TCase {
    const char* What;
    std::vector<std::vector<int>> Conditions;
    std::vector<std::vector<int>> Outputs;
    int Asked;
  };
  // Priorities are compared without the on flag. As plain numbers kOn | 90 is 218 and would beat
  // 110, yet the level input's 110 has to win, whichever programme comes first.
  const TCase cases[] = {
      {"one sensor condition: its kind's priority",
       {Condition(0, kTemperature, kGreater, 250)},
       {{0, kUnit, kOn | 3}},
       kOn | 90},
      {"two condition rows add one",
       {Condition(0, kTemperature, kGreater, 250), Condition(0, kPh, kGreater, 700)},
       {{0, kUnit, kOn | 3}},
       kOn | 91},
      {"the higher of two kinds",
       {Condition(0, kPh, kGreater, 700), Condition(0, kLevelInput, kEqual, 1)},
       {{0, kUnit, 3}},
       111},
      {"a time condition",
       {TimeCondition(0, 0, 43199, 46000, 0x807F)},
       {{0, kUnit, kOn | 3}},
       kOn | 20},
      {"a higher request of a later programme wins",
       {Condition(0, kTemperature, kGreater, 250), Condition(1, kLevelInput, kEqual, 1)},
       {{0, kUnit, kOn | 3}, {1, kUnit, 3}},
       110},
      {"a higher request of an earlier programme is kept",
       {Condition(0, kLevelInput, kEqual, 1), Condition(1, kTemperature, kGreater, 250)},
       {{0, kUnit, 3}, {1, kUnit, kOn | 3}},
       110},
      {"rows not sorted by programme",
       {Condition(1, kTemperature, kGreater, 250), Condition(0, kLevelInput, kEqual, 1),
        Condition(1, kPh, kGreater, 700)},
       {{1, kUnit, kOn | 3}, {0, kUnit, 3}},
       110},
      {"a false condition of two asks nothing",
       {Condition(0, kTemperature, kGreater, 250), Condition(0, kPh, kGreater, 900)},
       {{0, kUnit, kOn | 3}},
       0},
      {"a programme without conditions asks nothing", {}, {{0, kUnit, kOn | 3}}, 0},
  };
  // The cache is not rebuilt between cases. With no hysteresis, wait or time limit, a programme
  // left active by one case meets the same thresholds as an idle one, so the order of the cases
  // does not matter.
  for (const TCase& c : cases) {
    Conditions.Table = c.Conditions;
    Outputs.Table = c.Outputs;
    Cycle(1'000);
    EXPECT_EQ(Asked(3), c.Asked) << c.What;
  }
}

TEST_F(ComplexPrograms, TimeLimitLatchesAcrossThe32BitTick) {
  // One second before a 32-bit millisecond count would wrap, so the 5 s limit runs out on the far
  // side. The limit has to be passed, not just reached: 5,000 ms is still active, 5,001 latches.
  constexpr std::int64_t kStart = (std::int64_t{1} << 32) - 1'000;
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250),
                      Condition(1, kTemperature, kGreater, 250)};
  Outputs.Table = {{0, kUnit, kOn | 0}, {1, kUnit, kOn | 1}};
  ProgramTimes = {0x0005, 0x0000, 0xFFFF};  // 5 s; no limit; a free slot
  SetValue(kTemperature, 300);
  Cycle(kStart);
  EXPECT_FALSE(Cycle(kStart + 5'000).StatusChanged);
  EXPECT_EQ(State(0).State, crsActive);
  const TComplexOutcome latched = Cycle(kStart + 5'001);
  EXPECT_TRUE(latched.StatusChanged);
  EXPECT_EQ(State(0).State, crsLatched);
  // The reading is still above the reference, so it is the latch alone that withdraws the request.
  EXPECT_EQ(Asked(0), 0);
  // No limit: still active a hundred days on.
  Cycle(kStart + 100 * 24 * 60 * kMinute);
  EXPECT_EQ(State(1).State, crsActive);
  EXPECT_EQ(Asked(1), kOn | 90);
  EXPECT_EQ(State(2).State, crsIdle) << "a free slot";
}

TEST_F(ComplexPrograms, UserLockRestoredFromTheCounterUntilUnlocked) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Outputs.Table = {{0, kUnit, kOn | 2}};
  // Puts the programme in the state it would get from a stored counter. The condition holds
  // throughout, so only the lock keeps the output from being asked for.
  State(0) = cache::ComplexStateFromCounter(cache::kLockedCounter, 0);
  SetValue(kTemperature, 300);
  Cycle(1'000);
  EXPECT_EQ(State(0).State, crsLocked);
  EXPECT_EQ(Asked(2), 0);
  cache::UnlockComplexProgram(Cache.ComplexStates, 0);
  Cycle(1'250);
  EXPECT_EQ(State(0).State, crsActive);
  EXPECT_EQ(Asked(2), kOn | 90);
}

TEST_F(ComplexPrograms, ValidityWindowUpToFirmware700) {
  FirmwareAbove700 = false;
  // The start, 39600 units, is greater than the end, 10800, so the window runs over midnight. It
  // is the only entry and belongs to programme 0.
  Windows = {{Units(22), Units(6)}};
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250),
                      TimeCondition(1, 0, 43199, 46000, 0x807F)};
  Outputs.Table = {{0, kUnit, kOn | 0}, {1, kUnit, kOn | 1}};
  SetValue(kTemperature, 300);
  Cycle(1'000, kMonday + 23.0 / 24);
  EXPECT_EQ(Asked(0), kOn | 90) << "23:00";
  EXPECT_EQ(Asked(1), 0) << "no time conditions up to 7.00";
  Cycle(1'250, kMonday + 0.5);
  EXPECT_EQ(Asked(0), 0) << "12:00";
  EXPECT_EQ(State(0).State, crsIdle);
}

TEST_F(ComplexPrograms, CurveReferences) {
  // 0x80 in the comparison makes the reference column a curve number. Read as a plain value, 4
  // would be below 300 and the first cycle would already activate the programme.
  Conditions.Table = {Condition(0, kTemperature, kGreater | 0x80, 4)};
  Outputs.Table = {{0, kUnit, kOn | 0}};
  SetValue(kTemperature, 300);
  Cycle(1'000);
  EXPECT_EQ(Asked(0), 0) << "a curve not set";
  CurveValue = 280;
  Cycle(1'250);
  EXPECT_EQ(Asked(0), kOn | 90);
  CurveValue = 310;
  Cycle(1'500);
  EXPECT_EQ(Asked(0), 0);
}

TEST_F(ComplexPrograms, DigitalWaitRestartsAfterABlip) {
  Conditions.Table = {Condition(0, kLevelInput, kEqual, 1, 0, 10)};
  Outputs.Table = {{0, kUnit, kOn | 0}};
  SetValue(kLevelInput, 1);
  Cycle(0);
  SetValue(kLevelInput, 0);
  Cycle(1'000);
  SetValue(kLevelInput, 1);
  // If the blip had not ended the first wait, 20 s would have passed since tick 0 and the
  // programme would be active here. The new wait starts at 20,000 and is over by 30,250.
  Cycle(20'000);
  EXPECT_EQ(State(0).State, crsIdle) << "the wait starts again";
  Cycle(30'250);
  EXPECT_EQ(State(0).State, crsActive);
  EXPECT_EQ(Asked(0), kOn | 110);
}

TEST_F(ComplexPrograms, RowsThatNameWhatTheCacheLacksAskNothing) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250), Condition(1, 7, kGreater, 0)};
  // One good row, output 1, stands among the bad ones to show that they are skipped without
  // stopping the rest. Unit 254 marks an alarm row; its position in the table picks the alarm
  // record, and this one is at index 4.
  Outputs.Table = {{0, kUnit, kOn | 0x7F}, {0, kUnit, kOn | 4}, {0, 9, kOn | 0},
                   {0, kUnit, kOn | 1},    {0, 254, 2},         {1, kUnit, kOn | 2}};
  Dosing.Table = {{0, 0, 5, 10, 60}, {0, 7, 0, 10, 60}, {0, 1, 0, 10, 60}};
  Dimmers.Table = {{0x40 | 0, 7, 0x39, 50}, {0x40 | 0, 5, 0x10, 50}, {0x40 | 0, 7, 0x05, 50}};
  SetValue(kTemperature, 300);
  SetValue(kPh, 300);
  const TComplexOutcome outcome = Cycle(1'000);
  EXPECT_EQ(State(0).State, crsActive);
  EXPECT_EQ(Cache.PowerUnitStatus[0].ProgramStates, (std::vector<int>{0, kOn | 90, 0, 0}))
      << "outputs 127 and 4, unit 9; a sensor entry beyond the table";
  for (const TComplexAlarm& alarm : Cache.ComplexAlarms) {
    EXPECT_EQ(alarm.Program, -1) << "an alarm row beyond the alarm records";
  }
  EXPECT_TRUE(outcome.Doses.empty()) << "pump 5 of 3, unit 7 of 2, a unit off the bus";
  EXPECT_EQ(Cache.DimmerPumpStatus[0].ProgramLevels, (std::vector<int>{0, 0}));
}

TEST_F(ComplexPrograms, DimmerLevelsAndAlarmsWhileActive) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Outputs.Table = {{0, 254, 2}, {F, F, 0}};
  // The 0x40 flag in the first column marks a row of a complex programme; the second column is 7
  // for a dimmable pump and 5 for a light. The third row lacks the flag, and the fourth belongs to
  // programme 1, which has no conditions.
  Dimmers.Table = {{0x40 | 0, 7, 0x01, 40},
                   {0x40 | 0, 5, 0x0F, 70},
                   {0x00 | 0, 7, 0x00, 90},
                   {0x40 | 1, 7, 0x00, 10}};
  // A level word has the mode in its high byte and the level in its low byte: 0x2832 is mode 40,
  // level 50. The programme asks for 0x1446, mode 20, level 70, so channel 2 keeps the higher mode
  // while the other two take the new level.
  Cache.DimmerLightStatus[0].ChannelProgramLevels[2] = 0x2832;  // asked in mode 40
  SetValue(kTemperature, 300);
  Cycle(1'000);
  EXPECT_EQ(Cache.DimmerPumpStatus[0].ProgramLevels, (std::vector<int>{0, 0x1428}))
      << "a function key's row and another programme's ask nothing";
  EXPECT_EQ(Cache.DimmerLightStatus[0].ChannelProgramLevels,
            (std::vector<int>{0x1446, 0x1446, 0x2832}));
  EXPECT_EQ(Cache.ComplexAlarms[0].Program, 0);
  EXPECT_EQ(Cache.ComplexAlarms[0].Value, 2);

  SetValue(kTemperature, 200);
  Cycle(1'250);
  EXPECT_EQ(Cache.ComplexAlarms[0].Program, -1) << "cleared once inactive";
}

TEST_F(ComplexPrograms, NoDimmerLevelsOrAlarmsUpToFirmware700) {
  // Windows stays empty, and the programme still becomes active without one. The missing levels
  // and alarm therefore come from the firmware flag and not from an idle programme.
  FirmwareAbove700 = false;
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Outputs.Table = {{0, 254, 2}};
  Dimmers.Table = {{0x40 | 0, 7, 0x01, 40}};
  SetValue(kTemperature, 300);
  Cycle(1'000);
  EXPECT_EQ(State(0).State, crsActive);
  EXPECT_EQ(Cache.DimmerPumpStatus[0].ProgramLevels, (std::vector<int>{0, 0}));
  EXPECT_EQ(Cache.ComplexAlarms[0].Program, -1);
}

TEST_F(ComplexPrograms, DosesEverySixtySecondsOverFiveMinutes) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Dosing.Table = {{0, 0, 1, 12, 60}};
  SetValue(kTemperature, 300);
  const std::vector<std::int64_t> ticks = DoseTicks(0, 5 * kMinute);
  // The first dose falls on the activation. After that more than 60,000 ms must pass, and on the
  // 250 ms grid that makes a gap of 60,250.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 60'250, 120'500, 180'750, 241'000}));
  const std::vector<TComplexDose> dose = Cycle(5 * kMinute + 60'000).Doses;
  EXPECT_EQ(dose, (std::vector<TComplexDose>{{0, 0, 1, 12}}));
}

TEST_F(ComplexPrograms, DosesCountFromTheSeededLastDose) {
  // The last dose is set 30 s before tick 0, so the activation gives none at once. The 60 s are
  // passed at the first step after 30,000, and the next dose follows 60,250 ms later.
  Cache.ComplexCounters[0] = cache::ComplexCounterFromSeconds(30, 0);
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Dosing.Table = {{0, 0, 1, 12, 60}};
  SetValue(kTemperature, 300);
  EXPECT_EQ(DoseTicks(0, 2 * kMinute), (std::vector<std::int64_t>{30'250, 90'500}));
}

TEST_F(ComplexPrograms, IntervalZeroDosesOncePerActivation) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Dosing.Table = {{0, 0, 2, 5, 0}};
  SetValue(kTemperature, 300);
  EXPECT_EQ(DoseTicks(0, 5 * kMinute).size(), 1u);
  SetValue(kTemperature, 200);
  // A cycle has to see the low reading for the programme to go idle. Without it the activation
  // would simply continue and the row would not dose again.
  Cycle(5 * kMinute + 250);
  SetValue(kTemperature, 300);
  EXPECT_EQ(DoseTicks(5 * kMinute + 500, 10 * kMinute),
            (std::vector<std::int64_t>{5 * kMinute + 500}));
}

// The controller keeps an activation past 999 s in whole minutes, the time
// since the last dose in seconds: the dose an interval-0 row gave when the
// programme became active may look older than the activation seeded back.
TEST_F(ComplexPrograms, IntervalZeroDoesNotDoseAgainAfterAReconnect) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Dosing.Table = {{0, 0, 2, 5, 0}};
  SetValue(kTemperature, 300);
  struct TCase {
    std::int64_t ActiveMs;  // how long the programme ran before the disconnect
    std::size_t Doses;      // after the reconnect
  };
  const TCase cases[] = {{999'750, 0},     // counted in seconds
                         {1'030'000, 0},   // 17 minutes kept for 1030 s
                         {1'079'750, 0},   // the most a minute code drops
                         {7'250'000, 0},   // in hours
                         {1'030'000, 1}};  // the programme went idle and came back
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ActiveMs);
    // Each case starts from tick 0 again, so states and counters of the case before must go. The
    // reading goes with them and is set once more.
    Cache = FreshCache();
    SetValue(kTemperature, 300);
    ASSERT_EQ(DoseTicks(0, 0).size(), 1u);
    const std::int64_t disconnect = c.ActiveMs;
    // Both counters are taken at the same moment but differ in precision. After 1030 s the
    // activation is kept as 17 minutes, 1020 s, and the dose as 1030 s. Seen from the reconnect at
    // 1,035,000, they reach back to 15,000 and 5,000, as if the dose came before the activation.
    const int activation = cache::ActivationCounter(State(0), disconnect);
    const int sinceDose = cache::DosingCounter(Cache.ComplexCounters[0], disconnect);
    const std::int64_t connect = disconnect + 5'000;
    State(0) = cache::ComplexStateFromCounter(activation, connect);
    Cache.ComplexCounters[0] = cache::ComplexCounterFromSeconds(sinceDose, connect);
    // Only the last case goes idle after the reconnect. Its next activation is a new one and has
    // to dose, which shows that the restored state does not block later doses.
    if (c.Doses == 1) {
      SetValue(kTemperature, 200);
      Cycle(connect);
      SetValue(kTemperature, 300);
    }
    EXPECT_EQ(DoseTicks(connect + 250, connect + kMinute).size(), c.Doses);
  }
}

TEST_F(ComplexPrograms, NoDosesWhileInactive) {
  Conditions.Table = {Condition(0, kTemperature, kGreater, 250)};
  Dosing.Table = {{0, 0, 1, 12, 60}};
  SetValue(kTemperature, 100);
  // The fresh counter would allow a dose at tick 0, as it does for an active programme with the
  // same row, so the empty result comes from the programme being idle.
  EXPECT_TRUE(DoseTicks(0, 5 * kMinute).empty());
  SetValue(kTemperature, -0x8000);
  EXPECT_TRUE(DoseTicks(0, kMinute).empty()) << "no valid reading";
}

}  // namespace
}  // namespace reefdesk::evaluation
