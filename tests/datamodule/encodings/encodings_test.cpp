// The encodings the controller's tables share.
#include <gtest/gtest.h>

#include <limits>

#include "day_times.h"
#include "output_reference.h"
#include "output_state.h"
#include "week_days.h"

namespace reefdesk::encodings {
namespace {

// Each table row is turned into a time of day and back, with the split parts checked in between:
// 3661 s is 1:01:01, which has to come out as 3,661,000 ms of its day and return as 3661.
TEST(DayTimes, SecondsAndTimesOfDayBothWays) {
  struct TCase {
    int Seconds;
    int Hour, Minute, Second;
  };
  const TCase cases[] = {
      {0, 0, 0, 0}, {900, 0, 15, 0}, {3661, 1, 1, 1}, {43200, 12, 0, 0}, {86399, 23, 59, 59}};
  for (const TCase& c : cases) {
    const TDateTime time = SecondsToTime(c.Seconds);
    const std::optional<TDateAndTime> parts = FromDateTimeSerial(time);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->MillisecondsOfDay, ((c.Hour * 60 + c.Minute) * 60 + c.Second) * qint64{1000})
        << c.Seconds;
    EXPECT_EQ(TimeToSeconds(time), c.Seconds);
  }
  // A time with a date and milliseconds counts the whole seconds of its day.
  EXPECT_EQ(TimeToSeconds(45000.0 + (3661.75 / 86400.0)), 3661);
  EXPECT_EQ(TimeToSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
  // Beyond a day, on the clock's face.
  EXPECT_EQ(TimeToSeconds(SecondsToTime(90000)), 3600);
  // A minute before midnight lands on 23:59:00, 86400 - 60 = 86340, so negative seconds count back
  // from the end of the day.
  EXPECT_EQ(TimeToSeconds(SecondsToTime(-60)), 86340);
}

TEST(DayTimes, TwoSecondUnits) {
  EXPECT_EQ(TwoSecondUnitsToSeconds(kTwoSecondUnitsPerDay), kSecondsPerDay);
  // Halving drops an odd second: 3601 / 2 gives 1800, which reads back as 3600.
  EXPECT_EQ(SecondsToTwoSecondUnits(3601), 1800);
  EXPECT_TRUE(IsTwoSecondTimeOfDay(43200));
  // An odd second has no two-second unit of its own, so it is refused even though it lies within
  // the day.
  EXPECT_FALSE(IsTwoSecondTimeOfDay(43201));
  EXPECT_FALSE(IsTwoSecondTimeOfDay(-1));
}

TEST(OutputReference, UnitInTheHighOutputInTheLowBits) {
  EXPECT_EQ(MakeOutputReference(1, 3), 0x13);
  EXPECT_EQ(OutputReferenceUnit(0xF2), 15);
  EXPECT_EQ(OutputReferenceOutput(0xF2), 2);
  EXPECT_TRUE(OutputReferenceNames(0x13, 1, 3));
  EXPECT_FALSE(OutputReferenceNames(0x13, 3, 1));
  EXPECT_FALSE(OutputReferenceNames(0x13, 17, 3)) << "17 would wrap onto 1";
  // 19 is 0x13, whose low four bits are 3, so masking without a range check would match output 3
  // here.
  EXPECT_FALSE(OutputReferenceNames(0x03, 0, 19));
}

TEST(OutputState, CodeAndOnFlag) {
  EXPECT_EQ(OutputStateCode(0x80 | kStateBlackoutHeld), kStateBlackoutHeld);
  EXPECT_TRUE(IsOutputOn(0x80 | kStateManual));
  EXPECT_FALSE(IsOutputOn(kStateNotRead));
  EXPECT_EQ(MakeOutputState(kStateManual, true), 0xF8);
}

TEST(WeekDays, MondayIsBitZero) {
  EXPECT_EQ(WeekDayBit(wdMonday), 0x01);
  EXPECT_EQ(WeekDayBit(wdSunday), 0x40);
  EXPECT_TRUE(HasWeekDay(kEveryDay, wdSaturday));
  // 0x3F sets bits 0 to 5, Monday to Saturday, and leaves out bit 6.
  EXPECT_FALSE(HasWeekDay(0x3F, wdSunday));
  EXPECT_TRUE(IsWeeklyRepetition(0x8001));
  EXPECT_FALSE(IsWeeklyRepetition(0x0001));
  EXPECT_EQ(WeeklyRepetitionDays(0x8041), 0x41);
}

}  // namespace
}  // namespace reefdesk::encodings
