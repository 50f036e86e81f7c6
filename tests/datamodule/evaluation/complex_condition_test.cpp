// Time conditions on the controller's clock, and sensor conditions with their
// hysteresis, minimum on-time and the wait of a digital input.
#include <gtest/gtest.h>

#include "complex_condition.h"
#include "week_days.h"

namespace reefdesk::evaluation {
namespace {

constexpr int kThursday = 46100;  // 2026-03-19
constexpr int kMonday = 46104;
constexpr int kTuesday = 46105;

constexpr int Units(int hours, int minutes = 0) { return (hours * 3600 + minutes * 60) / 2; }
constexpr int Seconds(int hours, int minutes = 0) { return hours * 3600 + minutes * 60; }

TEST(TimeCondition, WindowsDaysAndRepetitions) {
  struct TCase {
    const char* What;
    TTimeCondition Condition;
    int Day;
    int Second;
    bool Holds;
  };
  const TTimeCondition overnight{Units(22), Units(6), kThursday, 0x807F};
  const TTimeCondition mondays{Units(8), Units(9), kThursday, 0x8001};
  const TTimeCondition daily{Units(12), Units(14), kThursday, 24};
  const TTimeCondition once{Units(12), Units(14), kThursday, 0};
  const TCase cases[] = {
      {"overnight at 23:00", overnight, kThursday, Seconds(23), true},
      {"overnight at 05:00", overnight, kTuesday, Seconds(5), true},
      {"overnight at 12:00", overnight, kTuesday, Seconds(12), false},
      {"overnight at its end", overnight, kTuesday, Seconds(6), true},
      {"before the start day", overnight, kThursday - 1, Seconds(23), false},
      {"weekly on Monday", mondays, kMonday, Seconds(8, 30), true},
      {"weekly on Tuesday", mondays, kTuesday, Seconds(8, 30), false},
      {"weekly on Monday outside the window", mondays, kMonday, Seconds(10), false},
      {"once on its day", once, kThursday, Seconds(13), true},
      {"once on the next day", once, kThursday + 1, Seconds(13), false},
      {"every 24 h, first day before the start", daily, kThursday, Seconds(8), false},
      {"every 24 h, first day at the start", daily, kThursday, Seconds(12), true},
      {"every 24 h, a day later", daily, kThursday + 1, Seconds(13, 59), true},
      {"every 24 h, after the window", daily, kThursday + 1, Seconds(14), false},
      {"every 4 h, the next period",
       {Units(12), Units(13), kThursday, 4},
       kThursday,
       Seconds(16, 30),
       true},
  };
  for (const TCase& c : cases) {
    const TControllerMoment moment{c.Day, c.Second,
                                   ControllerMomentOf(c.Day + c.Second / 86400.0)->WeekDay};
    EXPECT_EQ(HoldsTimeCondition(c.Condition, moment), c.Holds) << c.What;
  }
}

TEST(TimeCondition, MomentOfTheControllerClock) {
  const std::optional<TControllerMoment> moment = ControllerMomentOf(kMonday + 0.75);
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->Day, kMonday);
  EXPECT_EQ(moment->Second, Seconds(18));
  EXPECT_EQ(moment->WeekDay, encodings::wdMonday);
  // A fraction that rounds up to midnight is the next day.
  EXPECT_EQ(ControllerMomentOf(kMonday + 0.9999999999)->WeekDay, encodings::wdTuesday);
  EXPECT_FALSE(ControllerMomentOf(1e12));
}

TEST(SensorCondition, HysteresisWhileIdleOnlyAndMinimumOnTime) {
  TComplexProgramState state;
  const TSensorCondition greater{1, 5, 0};
  struct TStep {
    std::uint8_t State;
    int Value;
    bool Holds;
  };
  // Greater than 250 with a band of 5: an idle programme needs more than 255,
  // an active one more than 250.
  const TStep steps[] = {
      {crsIdle, 255, false}, {crsIdle, 256, true}, {crsActive, 251, true}, {crsActive, 250, false}};
  for (const TStep& step : steps) {
    state.State = step.State;
    EXPECT_EQ(HoldsSensorCondition(greater, {step.Value, 250, false}, state, 0, true), step.Holds)
        << step.Value;
  }
  // Less than 100 with a band of 10 waits for less than 90 while idle.
  const TSensorCondition less{2, 10, 0};
  state.State = crsIdle;
  EXPECT_FALSE(HoldsSensorCondition(less, {90, 100, false}, state, 0, true));
  EXPECT_TRUE(HoldsSensorCondition(less, {89, 100, false}, state, 0, true));

  // At least 60 s on once active, whatever the reading.
  const TSensorCondition onTime{1, 0x8000 | 60, 0};
  state.State = crsActive;
  state.ActivatedTick = 1'000;
  EXPECT_TRUE(HoldsSensorCondition(onTime, {0, 250, false}, state, 60'999, true));
  EXPECT_FALSE(HoldsSensorCondition(onTime, {0, 250, false}, state, 61'000, true));
  EXPECT_TRUE(HoldsSensorCondition(onTime, {251, 250, false}, state, 61'000, true));
}

TEST(SensorCondition, DigitalInputWaitsAndABlipDoesNotCount) {
  const TSensorCondition waited{0, 0, 10};  // equal to 1, held 10 s
  TComplexProgramState state;
  EXPECT_FALSE(HoldsSensorCondition(waited, {1, 1, true}, state, 0, true));
  EXPECT_EQ(state.WaitStart, 0);
  // The input drops: the wait starts again from the next time it holds.
  EXPECT_FALSE(HoldsSensorCondition(waited, {0, 1, true}, state, 1'000, true));
  EXPECT_FALSE(state.WaitStart);
  EXPECT_FALSE(HoldsSensorCondition(waited, {1, 1, true}, state, 20'000, true));
  EXPECT_FALSE(HoldsSensorCondition(waited, {1, 1, true}, state, 30'000, true));
  EXPECT_TRUE(HoldsSensorCondition(waited, {1, 1, true}, state, 30'001, true));
  EXPECT_EQ(state.ActivatedTick, 30'001);

  // No wait up to firmware 7.00, nor for an analogue sensor.
  TComplexProgramState old;
  EXPECT_TRUE(HoldsSensorCondition(waited, {1, 1, true}, old, 0, false));
  EXPECT_TRUE(HoldsSensorCondition(waited, {1, 1, false}, old, 0, true));
  EXPECT_FALSE(old.WaitStart);
}

}  // namespace
}  // namespace reefdesk::evaluation
