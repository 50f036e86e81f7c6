// Time codes and the complex programmes' run states: seeds from the
// controller's counters, locks and the latch at the time limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "complex_run_state.h"
#include "time_code.h"

namespace reefdesk::cache {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

TEST(TimeCode, CodesAndLengths) {
  struct TCase {
    std::uint16_t Code;
    std::int64_t Ms;
  };
  const TCase cases[] = {
      {0x0000, 0},              // no limit
      {0x002D, 45'000},         // seconds
      {0x4005, 300'000},        // minutes
      {0x8002, 7'200'000},      // hours
      {0xC002, 2 * kDayMs},     // two days
      {0xCFFF, 4095 * kDayMs},  // beyond 32 bits
      {0x3005, 5'000},          // the unused bits 12-13 are ignored
  };
  for (const TCase& c : cases) EXPECT_EQ(TimeCodeToMs(c.Code), c.Ms) << std::hex << c.Code;
}

TEST(TimeCode, LengthsToCodes) {
  struct TCase {
    std::int64_t Ms;
    std::uint16_t Code;
  };
  const TCase cases[] = {
      {-5'000, 0x0000},                 // a clock behind counts nothing
      {999'999, 999},                   // seconds below 1000
      {1'000'000, 0x4000 | 16},         // 1000 s: minutes
      {3'600'000, 0x403C},              // one hour: 60 minutes
      {60'000'000, 0x8000 | 16},        // 1000 min: hours
      {4095LL * 3'600'000, 0x8FFF},     // the largest code
      {5000LL * 3'600'000, 0x8FFF},     // beyond it: clamped, not spilled into the unit
      {100LL * kDayMs, 0x8000 | 2400},  // past 49 days of 32-bit milliseconds
  };
  for (const TCase& c : cases) EXPECT_EQ(MsToTimeCode(c.Ms), c.Code) << c.Ms;
}

TEST(ComplexRunState, SeedsFromActivationCounters) {
  constexpr std::int64_t kConnect = 5'000;
  struct TCase {
    int Counter;
    std::uint8_t State;
    std::optional<std::int64_t> Activated;
    std::int64_t Slack = 0;  // how much earlier it may have been: the counter's unit
  };
  const TCase cases[] = {
      {0, crsIdle, std::nullopt},
      {30, crsActive, kConnect - 30'000, 1'000},
      {0x4005, crsActive, kConnect - 300'000, 60'000},     // five minutes before the connect
      {0xC002, crsActive, kConnect - 2 * kDayMs, kDayMs},  // two days: a tick far below 0
      {0xFFFE, crsLocked, std::nullopt},
      {0xFFF1, crsLatched, std::nullopt},
      {0xFFFF, crsLatched, std::nullopt},
  };
  for (const TCase& c : cases) {
    const TComplexProgramState state = ComplexStateFromCounter(c.Counter, kConnect);
    EXPECT_EQ(state.State, c.State) << std::hex << c.Counter;
    EXPECT_EQ(state.ActivatedTick, c.Activated) << std::hex << c.Counter;
    EXPECT_EQ(state.ActivatedSlack, c.Slack) << std::hex << c.Counter;
    EXPECT_EQ(state.Counter, c.Counter);
    EXPECT_FALSE(state.WaitStart);
  }
  const TComplexCounter counter = ComplexCounterFromSeconds(90, kConnect);
  EXPECT_EQ(counter.LastTick, kConnect - 90'000);
  EXPECT_EQ(counter.Counter, 90);
}

TEST(ComplexRunState, LatchesOnlyPastALimit) {
  struct TCase {
    std::uint16_t Limit;
    std::int64_t Now;
    bool Locked;
  };
  // Active since tick 1000.
  const TCase cases[] = {
      {0x0000, 1000 + 10 * kDayMs, false},  // limit 0 never latches
      {0x4005, 1000 + 300'000, false},      // at the limit: not yet
      {0x4005, 1000 + 300'001, true},       // past it
  };
  for (const TCase& c : cases) {
    std::vector<TComplexProgramState> states(1);
    states[0].State = crsActive;
    states[0].ActivatedTick = 1000;
    bool changed = false;
    EXPECT_EQ(IsComplexProgramLocked(states, 0, c.Limit, c.Now, changed), c.Locked);
    EXPECT_EQ(changed, c.Locked);
    EXPECT_EQ(states[0].State, c.Locked ? crsLatched : crsActive);
  }
}

TEST(ComplexRunState, LockAndUnlockClearTheTicks) {
  std::vector<TComplexProgramState> states(2);
  states[1] = {1'000, 2'000, crsActive, 0};
  LockComplexProgram(states, 1);
  bool changed = false;
  EXPECT_TRUE(IsComplexProgramLocked(states, 1, 0, 0, changed));
  EXPECT_FALSE(changed) << "a user lock is no new latch";
  EXPECT_EQ(states[1].State, crsLocked);
  EXPECT_FALSE(states[1].WaitStart);
  EXPECT_FALSE(states[1].ActivatedTick);

  states[0].State = crsLatched;
  EXPECT_TRUE(IsComplexProgramLocked(states, 0, 0, 0, changed));
  UnlockComplexProgram(states, 0);
  EXPECT_EQ(states[0].State, crsIdle);
  EXPECT_FALSE(IsComplexProgramLocked(states, 0, 0x4005, 10 * kDayMs, changed));

  // Outside the list: nothing happens, nothing is locked.
  LockComplexProgram(states, 2);
  UnlockComplexProgram(states, -1);
  EXPECT_FALSE(IsComplexProgramLocked(states, 5, 1, 10 * kDayMs, changed));
  EXPECT_EQ(states.size(), 2u);
}

TEST(ComplexCounters, HandedBackAsTheControllerKeepsThem) {
  EXPECT_EQ(ActivationCounter({{}, 1'000, crsActive, 0}, 3'601'000), 0x403C);
  EXPECT_EQ(ActivationCounter({{}, {}, crsLatched, 0}, 0), 0xFFFF);
  EXPECT_EQ(ActivationCounter({{}, {}, crsLocked, 0}, 0), 0xFFFE);
  EXPECT_EQ(ActivationCounter({}, 0), 0);
  EXPECT_EQ(DosingCounter({-4'000, 0}, 56'999), 60);
  EXPECT_EQ(DosingCounter({0, 0}, 100'000'000), 65535);
  EXPECT_EQ(DosingCounter({}, 0), 65535) << "no dose yet";
  EXPECT_EQ(DosingCounter({5'000, 0}, 0), 0) << "a clock behind counts nothing";
}

}  // namespace
}  // namespace reefdesk::cache
