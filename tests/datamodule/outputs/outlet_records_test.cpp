// The timer, wave, tide and blackout forms: what a dialog loads from a
// stored entry, what it refuses, and the field writes it makes, in order.
#include <gtest/gtest.h>

#include "outlet_records.h"

namespace reefdesk::outputs {
namespace {

// Checks the way from stored timer, wave, tide and blackout entries to the values a dialog shows,
// and back to the field writes. Loading turns a record into a form; the timer, wave and tide
// writers return nothing for a form they refuse, and otherwise a list whose order counts. Stored
// times of day are in steps of two seconds, so 14400 is 08:00 and 43200 is 24:00, while on and off
// times are in plain seconds. With six outputs, 0 to 5 are valid, and 6 serves as a left-over
// number.
constexpr int kOutputs = 6;
constexpr int kHour = 3600;

TEST(TimerForm, LoadsAnEntryInUseAndDefaultsOtherwise) {
  // 08:00:30 to 20:00 (seconds dropped), on 1 h 00 m 59 s, off 10 min.
  const TTimerForm form = LoadTimerForm({1, 14415, 36000, 0x15, 3659, 600}, kOutputs);
  EXPECT_EQ(form.Start, 8 * kHour);
  EXPECT_EQ(form.End, 20 * kHour);
  EXPECT_FALSE(form.WholeDay);
  EXPECT_EQ(form.On, kHour);
  EXPECT_EQ(form.Off, 600);
  EXPECT_EQ(form.Weekdays, 0x15);

  // 0 to 43200 spans the full 24 hours, which the form shows by its flag.
  const TTimerForm wholeDay = LoadTimerForm({0, 0, 43200, 0x7F, 0, 0}, kOutputs);
  EXPECT_TRUE(wholeDay.WholeDay);

  // One past the last output and the no-output mark must both be treated as an unused entry, so
  // the stored times and weekday are ignored.
  for (int output : {kOutputs, kNoOutput}) {
    const TTimerForm defaults = LoadTimerForm({output, 100, 200, 0x01, 60, 60}, kOutputs);
    EXPECT_EQ(defaults.Start, 0);
    EXPECT_EQ(defaults.End, 0);
    EXPECT_FALSE(defaults.WholeDay);
    EXPECT_EQ(defaults.Weekdays, 0x7F) << "every weekday checked";
  }
}

TEST(TimerForm, ChecksAndWritesInTheUnitsOrder) {
  struct TCase {
    TTimerForm Form;
    bool Accepted;
  };
  // Equal start and end are refused unless the whole day is chosen, an end before the start runs
  // over midnight, and 36000 seconds is the last on or off time accepted.
  const TCase cases[] = {
      {{0, 0, false, 60, 60, 0x7F}, false},                  // 00:00 to 00:00
      {{0, 0, true, 60, 60, 0x7F}, true},                    // the whole day
      {{22 * kHour, 6 * kHour, false, 60, 60, 0x7F}, true},  // over midnight
      {{0, kHour, false, 36000, 36000, 0x7F}, true},         // 10 h 00 m
      {{0, kHour, false, 36060, 0, 0x7F}, false},            // 10 h 01 m on
      {{0, kHour, false, 0, 36060, 0x7F}, false},            // 10 h 01 m off
      {{0, kHour, false, 60, 60, 0}, false},                 // no weekday
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TimerWrites(c.Form, 3).has_value(), c.Accepted)
        << c.Form.Start << "-" << c.Form.End << " on " << c.Form.On << " off " << c.Form.Off;

  const auto writes = TimerWrites({0, 0, true, 90, 120, 0x41}, 3);
  ASSERT_TRUE(writes);
  // The whole day is written as 0 to 43200 although the form's start and end are both 0. The on
  // and off times go out unhalved.
  EXPECT_EQ(*writes, (TFieldWrites{{tfOutput, 3},
                                   {tfStart, 0},
                                   {tfEnd, 43200},
                                   {tfOn, 90},
                                   {tfOff, 120},
                                   {tfWeekdays, 0x41}}));
}

TEST(WaveForm, ComboItemsAndStoredOutputsMatch) {
  // First and third combos: none, then the outputs.
  EXPECT_EQ(OutputItem(2, kOutputs), 3);
  EXPECT_EQ(OutputItem(kNoOutput, kOutputs), 0);
  EXPECT_EQ(OutputItem(kOutputs, kOutputs), 0);
  // 0x40 | 2 is 66; its low six bits give output 2, which is item 3 because item 0 stands for
  // none.
  EXPECT_EQ(OutputItem(0x40 | 2, kOutputs), 3) << "the output is in the low 6 bits";
  EXPECT_EQ(StoredOutputOfItem(0), kNoOutput);
  EXPECT_EQ(StoredOutputOfItem(3), 2);
  // The second combo: none, the special choice, then the outputs.
  EXPECT_EQ(SecondWaveOutputItem(kWaveSpecialOutput, kOutputs), 1);
  // The special choice takes item 1, so outputs begin at item 2 here and stand one place further
  // down than in the other combos.
  EXPECT_EQ(SecondWaveOutputItem(0, kOutputs), 2);
  EXPECT_EQ(SecondWaveOutputItem(kNoOutput, kOutputs), 0);
  EXPECT_EQ(StoredSecondWaveOutputOfItem(0), kNoOutput);
  EXPECT_EQ(StoredSecondWaveOutputOfItem(1), kWaveSpecialOutput);
  EXPECT_EQ(StoredSecondWaveOutputOfItem(2), 0);
}

TEST(WaveForm, LoadsChecksAndWritesInTheUnitsOrder) {
  // The fields are the first output, start, end, weekdays, the three on-times, then the second and
  // third outputs.
  const TWaveRecord stored{0, 14400, 36000, 0x7F, 30, 45, 0, kWaveSpecialOutput, kNoOutput};
  EXPECT_TRUE(WaveInUse(stored, kOutputs));
  const TWaveForm form = LoadWaveForm(stored, kOutputs);
  EXPECT_EQ(form.Start, 8 * kHour);
  EXPECT_EQ(form.End, 20 * kHour);
  EXPECT_EQ(form.Item1, 1);
  EXPECT_EQ(form.Item2, 1) << "the special choice";
  EXPECT_EQ(form.Item3, 0);
  EXPECT_EQ(form.On1, 30);
  EXPECT_EQ(form.On2, 45);

  const auto writes = WaveWrites(form);
  ASSERT_TRUE(writes) << "a third on-time of 0 is accepted";
  // The writes do not follow the order of the record: the times come first, then each output
  // directly followed by its on-time, and the weekdays last.
  EXPECT_EQ(*writes, (TFieldWrites{{wfStart, 14400},
                                   {wfEnd, 36000},
                                   {wfOutput1, 0},
                                   {wfOn1, 30},
                                   {wfOutput2, kWaveSpecialOutput},
                                   {wfOn2, 45},
                                   {wfOutput3, kNoOutput},
                                   {wfOn3, 0},
                                   {wfWeekdays, 0x7F}}));

  // Each refusal starts again from the accepted form, so the one changed field is what causes it.
  TWaveForm refused = form;
  refused.On2 = 0;
  EXPECT_FALSE(WaveWrites(refused)) << "second on-time 0";
  refused = form;
  refused.On1 = 0;
  EXPECT_FALSE(WaveWrites(refused)) << "first on-time 0";
  refused = form;
  refused.Item1 = 0;
  EXPECT_FALSE(WaveWrites(refused)) << "no first output";
  refused = form;
  refused.Weekdays = 0;
  EXPECT_FALSE(WaveWrites(refused)) << "no weekday";
  refused = form;
  refused.End = refused.Start;
  EXPECT_FALSE(WaveWrites(refused)) << "start equal to end";
  // Start and end are still equal from the step before; setting the flag alone turns the refusal
  // into acceptance.
  refused.WholeDay = true;
  EXPECT_TRUE(WaveWrites(refused)) << "the whole day is 0 to 86400";
}

TEST(WaveForm, InUseAndFreeByTheFirstOutput) {
  // Only the first output is given, and it alone decides: 0 to 5 is in use, the no-output mark is
  // free, and another number such as 6 is neither.
  EXPECT_FALSE(WaveInUse({kOutputs}, kOutputs));
  EXPECT_FALSE(WaveFree({kOutputs}, kOutputs)) << "a left-over entry is neither";
  EXPECT_TRUE(WaveFree({kNoOutput}, kOutputs));
  EXPECT_FALSE(WaveInUse({kNoOutput}, kOutputs));
}

TEST(TideForm, EitherOutputMakesATideInUse) {
  struct TCase {
    TTideRecord Record;
    bool InUse;
    bool Free;
    TTideForm Form;
  };
  // One valid output is enough for a tide to be in use, but both must carry the no-output mark for
  // it to be free. Left-over outputs load as item 0, like none.
  const TCase cases[] = {
      {{0, 1}, true, false, {1, 2}},
      {{kNoOutput, 3}, true, false, {0, 4}},  // stored with its odd-cycle output alone
      {{2, kNoOutput}, true, false, {3, 0}},
      {{kNoOutput, kNoOutput}, false, true, {0, 0}},
      {{kOutputs, kOutputs}, false, false, {0, 0}},  // left over
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TideInUse(c.Record, kOutputs), c.InUse) << c.Record.Even << "," << c.Record.Odd;
    EXPECT_EQ(TideFree(c.Record, kOutputs), c.Free) << c.Record.Even << "," << c.Record.Odd;
    const TTideForm form = LoadTideForm(c.Record, kOutputs);
    EXPECT_EQ(form.Item1, c.Form.Item1);
    EXPECT_EQ(form.Item2, c.Form.Item2);
  }
  EXPECT_FALSE(TideWrites({0, 0}));
  // Both fields are written even when one is none, so an output stored there earlier does not
  // remain.
  EXPECT_EQ(*TideWrites({0, 4}), (TFieldWrites{{tdEven, kNoOutput}, {tdOdd, 3}}));
  EXPECT_EQ(*TideWrites({2, 0}), (TFieldWrites{{tdEven, 1}, {tdOdd, kNoOutput}}));
}

TEST(BlackoutForm, ChecksTheTimesInModeSiOnly) {
  struct TCase {
    TBlackoutForm Form;
    bool Accepted;
  };
  // With mode 1 the wait must not be 0, and neither time may pass 21600 seconds, a limit that is
  // itself accepted. With mode 0 the times are not looked at.
  const TCase cases[] = {
      {{1, 600, 0}, false},                          // no wait
      {{1, 21600, 21600}, true},                     // 6 h
      {{1, 21601, 600}, false},                      // 6 h 0 m 1 s
      {{1, 600, 21601}, false},  {{0, 0, 0}, true},  // "No" always closes
      {{0, 99999, 0}, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(BlackoutFormAccepted(c.Form), c.Accepted)
        << c.Form.Mode << " " << c.Form.Duration << " " << c.Form.Wait;
  // The top bit of the duration is dropped, leaving 90, and unit 2 with output 5 is packed into
  // 0x25. The mode is not among the writes.
  EXPECT_EQ(BlackoutWrites({1, 0x8000 | 90, 300}, 2, 5),
            (TFieldWrites{{0, 90}, {1, 300}, {2, 0x25}}));
}

}  // namespace
}  // namespace reefdesk::outputs
