// The controller clock without a bus: the pair of date-times, the clock
// replies and broadcasts of command 128, time stamps and rule dates.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clock_message.h"
#include "clock_pair.h"
#include "clock_resync.h"
#include "clock_test_support.h"
#include "transition_date.h"

namespace reefdesk {
namespace {

using testing::DayNumbers;
using testing::Serial;

constexpr double kOneSecond = 1.0 / 86400;

// Three bytes, low byte first: 86399 is 0x01517F and goes out as 7F 51 01.
std::vector<std::uint8_t> Seconds(int seconds) {
  return {static_cast<std::uint8_t>(seconds), static_cast<std::uint8_t>(seconds >> 8),
          static_cast<std::uint8_t>(seconds >> 16)};
}

// The day number takes two bytes, low byte first, which limits it to 65535.
std::vector<std::uint8_t> Day(QDate date) {
  const int day = DayNumbers::Of(date);
  return {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(day >> 8)};
}

// Joins the fields in the order given and does not check them against the flags, so each case must
// list the fields its flags announce: seconds, weekday, day.
std::vector<std::uint8_t> Reply(std::uint8_t flags,
                                std::initializer_list<std::vector<std::uint8_t>> fields) {
  std::vector<std::uint8_t> bytes{flags};
  for (const auto& field : fields) bytes.insert(bytes.end(), field.begin(), field.end());
  return bytes;
}

struct ReplyCase {
  const char* name;
  std::vector<std::uint8_t> reply;
  std::optional<TDateTime> expected;  // none: the reading gives no clock
};

// A reply as the units send it, read through the command's parser.
std::optional<TDateTime> Applied(const std::vector<std::uint8_t>& reply, TDateTime base,
                                 DayNumbers& days) {
  // An ASSERT cannot be used in a function that returns a value, so a reply that does not parse is
  // noted as a failure and then returned as no clock.
  const auto reading = commands::parseClock(reply);
  EXPECT_TRUE(reading) << reply.size() << " bytes";
  if (!reading) return std::nullopt;
  return ApplyClockReading(*reading, base, days.Transformation);
}

// 0x01 announces the seconds, 0x02 the weekday, 0x04 the day number, and 0x08 reports a lost
// clock. What is not announced comes from the base.
TEST(ClockReply, EachFlagReplacesOnlyItsField) {
  DayNumbers days;
  const TDateTime base = Serial(2024, 6, 15, 10, 0, 0);
  // The weekday byte only has to be stepped over: 3 is given with 2023-12-31, a Sunday, and the
  // date still holds. Seconds of 86400 are refused here, not carried into the next day.
  const ReplyCase cases[] = {
      {"seconds only", Reply(0x01, {Seconds(3661)}), Serial(2024, 6, 15, 1, 1, 1)},
      {"day only", Reply(0x04, {Day(QDate(2025, 1, 2))}), Serial(2025, 1, 2, 10, 0, 0)},
      {"day after the weekday byte", Reply(0x06, {{3}, Day(QDate(2023, 12, 31))}),
       Serial(2023, 12, 31, 10, 0, 0)},
      {"all three", Reply(0x07, {Seconds(86399), {6}, Day(QDate(2024, 2, 29))}),
       Serial(2024, 2, 29, 23, 59, 59)},
      {"no field", Reply(0x00, {}), base},
      {"lost clock ignores the fields", Reply(0x0F, {Seconds(5), {0}, Day(QDate(2030, 1, 1))}),
       std::nullopt},
      {"seconds beyond one day", Reply(0x01, {Seconds(86400)}), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto applied = Applied(c.reply, base, days);
    // Has to be fatal, because the expected value is read below whenever a clock was returned.
    ASSERT_EQ(applied.has_value(), c.expected.has_value()) << c.name;
    if (applied) {
      EXPECT_NEAR(*applied, *c.expected, kOneSecond / 10) << c.name;
    }
  }
}

TEST(ClockBroadcast, CarriesSecondsWeekdayAndDayNumber) {
  DayNumbers days;
  struct Case {
    TDateTime clock;
    bool forced;
    std::vector<std::uint8_t> expected;
  };
  const int june16 = DayNumbers::Of(QDate(2024, 6, 16));
  const int june17 = DayNumbers::Of(QDate(2024, 6, 17));
  // The flag byte 0x87 announces all three fields with 0x80 added, and forcing makes it 0x97. Noon
  // is 43200 = 0xA8C0, sent as C0 A8 00, and day 0, 2000-01-01, is valid.
  const Case cases[] = {
      // A Sunday is 6; milliseconds are dropped, never rounded into the next second.
      {Serial(2024, 6, 16, 23, 59, 59, 999),
       false,
       {0x87, 0x7F, 0x51, 0x01, 6, static_cast<std::uint8_t>(june16),
        static_cast<std::uint8_t>(june16 >> 8)}},
      // A Monday is 0; forced sets 0x10 as well.
      {Serial(2024, 6, 17, 0, 0, 1),
       true,
       {0x97, 1, 0, 0, 0, static_cast<std::uint8_t>(june17),
        static_cast<std::uint8_t>(june17 >> 8)}},
      {Serial(2000, 1, 1, 12, 0, 0), false, {0x87, 0xC0, 0xA8, 0x00, 5, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto setting = ClockSettingOf(c.clock, c.forced, days.Transformation);
    ASSERT_TRUE(setting);
    EXPECT_EQ(commands::clockWrite(*setting).Data, c.expected);
  }
}

// 1999-12-31 would be day -1, and 2180-01-01 is day 65744, more than the two bytes can hold. Both
// must be refused, as cutting the number down would set a wrong date.
TEST(ClockBroadcast, DatesWithoutADayNumberSendNothing) {
  DayNumbers days;
  EXPECT_FALSE(ClockSettingOf(Serial(1999, 12, 31, 12), false, days.Transformation));
  EXPECT_FALSE(ClockSettingOf(Serial(2180, 1, 1), false, days.Transformation));
}

TEST(ClockBroadcast, ReadsBackAsTheSameClock) {
  DayNumbers days;
  const TDateTime clock = Serial(2031, 10, 26, 2, 30, 15);
  const auto setting = ClockSettingOf(clock, false, days.Transformation);
  ASSERT_TRUE(setting);
  std::vector<std::uint8_t> reply = commands::clockWrite(*setting).Data;
  // Leaves only the three field flags, 0x87 & 0x07 = 0x07, so the bytes written can be parsed as a
  // unit's reply.
  reply[0] &= 0x07;
  // With a base of 0 nothing can be filled in from it: date and time must both come from the
  // bytes.
  const auto applied = Applied(reply, 0, days);
  ASSERT_TRUE(applied);
  EXPECT_NEAR(*applied, clock, kOneSecond / 10);
}

TEST(DeviceTime, SecondsCarryIntoDaysAndNegativeCountsAsMidnight) {
  DayNumbers days;
  struct Case {
    int seconds;
    int day;
    TDateTime expected;
  };
  // 90000 s are one day and 3600 s, so day 0 becomes 01:00 on 2 January. -5 s on day 100 gives
  // midnight of that day and does not step back into day 99.
  const Case cases[] = {
      {90000, 0, Serial(2000, 1, 2, 1, 0, 0)},
      {-5, 100, Serial(2000, 4, 10)},
      {0, DayNumbers::Of(QDate(2024, 2, 29)), Serial(2024, 2, 29)},
      {86399, 0, Serial(2000, 1, 1, 23, 59, 59)},
      {3 * 86400 + 7, 1, Serial(2000, 1, 5, 0, 0, 7)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DeviceTimeToDateTime(c.seconds, c.day, days.Transformation), c.expected,
                kOneSecond / 10)
        << c.seconds << " s, day " << c.day;
  }
}

TEST(TransitionDate, NthWeekdayWithTheFifthAsTheLast) {
  struct Case {
    std::uint16_t year, month, occurrence, weekday;
    TDateTime expected;
  };
  // Weekdays count from Sunday as 0 here, while the clock broadcast counts from Monday. The first
  // Sunday of October 2024 is the 6th; four weeks on would be the 34th, so the fifth falls back to
  // the 27th. A month, occurrence or weekday out of range gives 0.
  const Case cases[] = {
      {2024, 3, 5, 0, Serial(2024, 3, 31)},    // March 2024 has a fifth Sunday
      {2024, 10, 5, 0, Serial(2024, 10, 27)},  // October 2024 has none: the fourth
      {2024, 3, 2, 0, Serial(2024, 3, 10)},
      {2024, 11, 1, 0, Serial(2024, 11, 3)},
      {2024, 2, 5, 4, Serial(2024, 2, 29)},  // a fifth Thursday in a leap February
      {2024, 1, 1, 1, Serial(2024, 1, 1)},   // the month starts on the weekday
      {2024, 13, 1, 0, 0},
      {2024, 3, 0, 0, 0},
      {2024, 3, 1, 7, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetTimeZoneTransitionDate(c.year, c.month, c.occurrence, c.weekday), c.expected)
        << c.year << "-" << c.month << " #" << c.occurrence << " weekday " << c.weekday;
  }
}

TEST(ClockPair, WithoutAResyncTheControllerFollowsThePc) {
  const TDateTime start = Serial(2024, 6, 15, 8, 0, 0);
  const TClockPair pair{start, start};
  // The controller clock is its base plus the time the PC clock has moved since its own base: 8:00
  // plus 1:30.
  EXPECT_DOUBLE_EQ(ControllerClockAt(pair, Serial(2024, 6, 15, 9, 30)), Serial(2024, 6, 15, 9, 30));
}

TEST(ClockPair, SettingOneHalfKeepsTheOtherAsItIsNow) {
  // The controller ran two hours ahead of the PC at the last resync, an hour ago.
  const TClockPair pair{Serial(2024, 6, 15, 23, 30), Serial(2024, 6, 15, 21, 30)};
  const TDateTime pcNow = Serial(2024, 6, 15, 22, 30);  // the controller shows 06-16 00:30

  // Only the date of the value given is used: its 17:00 is dropped and the controller's present
  // 00:30 stays.
  const TClockPair dated = WithControllerDate(pair, Serial(2024, 7, 1, 17, 0), pcNow);
  EXPECT_NEAR(dated.ControllerClockBase, Serial(2024, 7, 1, 0, 30), kOneSecond / 10);
  EXPECT_DOUBLE_EQ(dated.PcClockBase, pcNow);

  // 1899-12-30 is day 0 of the serials, so this is a bare time of day. The date kept is 16 June,
  // which the controller has already reached, not the 15th of its base.
  const TClockPair timed = WithControllerTime(pair, Serial(1899, 12, 30, 8, 15), pcNow);
  EXPECT_NEAR(timed.ControllerClockBase, Serial(2024, 6, 16, 8, 15), kOneSecond / 10);
  EXPECT_DOUBLE_EQ(timed.PcClockBase, pcNow);

  // Folding moves both bases to the present without changing the lead between them, so six hours
  // later, 0.25 of a day, both pairs show the same time.
  const TClockPair folded = FoldedClock(pair, pcNow);
  EXPECT_NEAR(folded.ControllerClockBase, Serial(2024, 6, 16, 0, 30), kOneSecond / 10);
  EXPECT_NEAR(ControllerClockAt(folded, pcNow + 0.25), ControllerClockAt(pair, pcNow + 0.25),
              kOneSecond / 10);
}

TEST(TimerUnit, SlaveAddressesNameAPowerUnit) {
  // The second argument is the number of slaves, so addresses 0 to 19 name a power unit here. 19.9
  // is cut to 19, 20 is already outside, and with no slaves even address 0 names none.
  EXPECT_EQ(ChooseTimerUnit(3, 20), (TTimerUnit{true, 3}));
  EXPECT_EQ(ChooseTimerUnit(19.9, 20), (TTimerUnit{true, 19}));
  EXPECT_EQ(ChooseTimerUnit(20, 20), (TTimerUnit{false, 20}));
  EXPECT_EQ(ChooseTimerUnit(238, 20), (TTimerUnit{false, 238}));
  EXPECT_EQ(ChooseTimerUnit(0, 0), (TTimerUnit{false, 0}));
}

}  // namespace
}  // namespace reefdesk
