// The step codec of the sequences: what the step dialog accepts and the rows
// it stores, and how the page reads a step back from its rows.
#include <gtest/gtest.h>

#include <cmath>

#include "sequence_step_codec.h"

namespace reefdesk::sequences {
namespace {

// Stands in for a sensor's conversion from the user's unit to the stored one: 25.5 becomes 255.
double Tenths(double user) { return user * 10; }

struct TEntryCase {
  const char* why;
  TStepEntry entry;
  std::vector<TStepRow> rows;  // empty: refused
};

// Fills the fields in declaration order. The cases pass -1 for a unit, element or option that is
// not chosen.
TStepEntry Entry(int kind, int seconds, int unit, int element, int option, bool digital,
                 double number, double minimum, double maximum) {
  return {kind, seconds, unit, element, option, digital, number, minimum, maximum};
}

TEST(SequenceStepCodecTest, EachKindStoresItsRowsOrIsRefused) {
  // A row's last number depends on the kind. A wait stores its seconds, at most 18 * 3600 = 64800,
  // so 64801 is refused. An outlet stores its option as it is, a digital state its option plus
  // one, so option 1 gives 2. An analog value is checked in the user's unit and then converted:
  // 25.5 lies within 10 to 40 although 255 does not. A dose is not converted and loses its
  // fraction, 25.7 giving 25. A dimmer's option 1 stores 255 in place of the power, which still
  // has to lie within its limits.
  const TEntryCase cases[] = {
      {"a wait", Entry(skWait, 125, -1, -1, -1, false, 0, 0, 0), {{0, 0, 0, 125}}},
      {"a wait of nothing", Entry(skWait, 0, -1, -1, -1, false, 0, 0, 0), {}},
      {"a wait beyond 18 hours", Entry(skWait, 64801, -1, -1, -1, false, 0, 0, 0), {}},
      {"an outlet on", Entry(skPowerOutput, 0, 3, 2, 1, false, 0, 0, 0), {{1, 3, 2, 1}}},
      {"an outlet without a unit", Entry(skPowerOutput, 0, -1, 2, 1, false, 0, 0, 0), {}},
      {"a digital state's second entry",
       Entry(skSensorCondition, 0, 6, 0, 1, true, 0, 0, 0),
       {{2, 6, 0, 2}}},
      {"an analog value with a longest wait",
       Entry(skSensorCondition, 60, 0, 3, -1, false, 25.5, 10, 40),
       {{0, 1, 1, 60}, {2, 0, 3, 255}}},
      {"pH 14.9 against a limit of 14",
       Entry(skSensorCondition, 0, 1, 3, -1, false, 14.9, 0, 14),
       {}},
      {"-700 mV against a limit of -600",
       Entry(skSensorCondition, 0, 2, 4, -1, false, -700, -600, 600),
       {}},
      {"a value typed as no number",
       Entry(skSensorCondition, 0, 2, 4, -1, false, std::nan(""), -600, 600),
       {}},
      {"a dose", Entry(skDosing, 0, 0, 1, -1, false, 25.7, 1, 100), {{3, 0, 1, 25}}},
      {"a dose above the pump's most", Entry(skDosing, 0, 0, 1, -1, false, 101, 1, 100), {}},
      {"a light at 80%", Entry(skDimmerLight, 0, 1, 2, 0, false, 80, 0, 100), {{5, 1, 2, 80}}},
      {"a pump back to its programme",
       Entry(skDimmerPump, 0, 0, 1, 1, false, 30, 20, 100),
       {{7, 0, 1, 255}}},
      {"a programme step still needs a power within the limits",
       Entry(skDimmerPump, 0, 0, 1, 1, false, 10, 20, 100),
       {}},
      {"a kind the table does not know", Entry(4, 10, 0, 0, 0, false, 0, 0, 0), {}},
  };
  for (const TEntryCase& c : cases) {
    const std::optional<TSequenceStep> step = BuildStep(c.entry, Tenths);
    // A refused entry yields no step, so the loop moves on before the optional is dereferenced.
    if (c.rows.empty()) {
      EXPECT_FALSE(step.has_value()) << c.why;
      continue;
    }
    ASSERT_TRUE(step.has_value()) << c.why;
    EXPECT_EQ(EncodeStep(*step), c.rows) << c.why;
  }
}

TEST(SequenceStepCodecTest, RowsReadBackAsTheStepTheyStore) {
  // A step is its main row plus the seconds of its time-out, 0 for none. With 600 seconds it is
  // stored as two rows, {0, 1, 1, 600} and then the main row; the others take one row each.
  const std::vector<TSequenceStep> steps = {
      {{0, 0, 0, 3725}, 0}, {{2, 4, 3, 120}, 600}, {{2, 6, 0, 1}, 0}, {{7, 0, 3, 255}, 0}};
  for (const TSequenceStep& step : steps) {
    const std::vector<TStepRow> rows = EncodeStep(step);
    EXPECT_EQ(DecodeStep(rows), step);
  }
  EXPECT_FALSE(DecodeStep({}).has_value());
  // A time-out row is folded only into the row behind it.
  const std::vector<TStepRow> lone = {{0, 1, 1, 30}};
  // With no row behind it, the time-out row itself comes back as the main row, so it is not lost.
  EXPECT_EQ(DecodeStep(lone)->Main, lone[0]);
}

TEST(SequenceStepCodecTest, PickersKeepStepTimesWithinTheirRange) {
  // The flag sets the lower bound: 1 second when true, 0 when false. The upper bound is 18 hours
  // either way, so 19 hours (68400) comes down to 64800.
  EXPECT_EQ(ClampStepSeconds(0, true), 1);
  EXPECT_EQ(ClampStepSeconds(0, false), 0);
  EXPECT_EQ(ClampStepSeconds(19 * 3600, true), 18 * 3600);
  EXPECT_EQ(ClampStepSeconds(19 * 3600, false), 18 * 3600);
  EXPECT_EQ(ClampStepSeconds(60, false), 60);
}

}  // namespace
}  // namespace reefdesk::sequences
