// The complex-programme page's rules on the controller's values alone.
#include <gtest/gtest.h>

#include "xy_program_rules.h"

namespace reefdesk::xyprograms {
namespace {

using encodings::TRepetition;
using encodings::TRepetitionKind;
using encodings::TRepetitionUnit;

// The flag sits in bit 12, the unit in bits 14 and 15 and the value in the low bits. 0x1005 | 1 <<
// 14 is 0x5005, which reads as value 5 in unit 1.
TEST(ProgramWord, BothWays) {
  struct TCase {
    std::uint16_t Word;
    TProgramWord Shown;
  };
  const TCase cases[] = {
      {0, {}},
      {0x1005 | 1 << 14, {true, 5, 1}},  // 5 minutes
      {0x1000 | 3 << 14 | 999, {true, 999, 3}},
      {0x1001, {true, 1, 0}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DecodeProgramWord(c.Word), c.Shown) << c.Word;
    EXPECT_EQ(EncodeProgramWord(c.Shown), c.Word) << c.Word;
  }
  // A word with a value but without its flag still shows the time.
  EXPECT_EQ(DecodeProgramWord(0x4005), (TProgramWord{true, 5, 1}));
  // Bit 12 alone holds no time.
  EXPECT_EQ(DecodeProgramWord(0x1000), TProgramWord{});
  // A set time is brought into range before it is packed: 0 becomes 1, because the bare flag
  // 0x1000 would decode as no time at all.
  EXPECT_EQ(EncodeProgramWord({true, 0, 0}), 0x1001);
  // The value is capped at 999 and the unit at 3, so 5000 in unit 7 gives 0xD3E7 and neither field
  // spills into the other's bits.
  EXPECT_EQ(EncodeProgramWord({true, 5000, 7}), 0x1000 | 3 << 14 | 999);
  // Without the flag the value and unit are dropped, so the word is plain 0.
  EXPECT_EQ(EncodeProgramWord({false, 5, 2}), 0);
}

TEST(SelectorObjects, BothWaysInTheirOrder) {
  struct TCase {
    int Object;
    TActionTarget Target;
  };
  // Outlets are plain row numbers, while bit 31 marks dosing, bit 27 a pump and bit 23 a light,
  // with the row in the low bits. Two numbers need telling apart before those rules apply: -1 has
  // its sign bit set yet means no action, and 254 is the alarm, not an outlet.
  const TCase cases[] = {
      {-1, {}},
      {0, {TXYActionKind::Outlet, 0}},
      {3, {TXYActionKind::Outlet, 3}},
      {static_cast<int>(0x80000002u), {TXYActionKind::Dosing, 2}},
      {0x8000001, {TXYActionKind::DimmerPump, 1}},
      {0x800000, {TXYActionKind::DimmerLight, 0}},
      {0x800004, {TXYActionKind::DimmerLight, 4}},
      {254, {TXYActionKind::Alarm, -1}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DecodeActionObject(c.Object), c.Target) << c.Object;
    EXPECT_EQ(ActionObject(c.Target), c.Object) << c.Object;
  }
  // The sign bit is tested before the others.
  EXPECT_EQ(DecodeActionObject(static_cast<int>(0x88800001u)).Kind, TXYActionKind::Dosing);
}

TEST(ConditionRow, SensorBytes) {
  EXPECT_EQ(ConditionCompare(false, true, 0), 1);
  EXPECT_EQ(ConditionCompare(false, true, 3), 4);
  // The chosen item is stored plus one, so that 0 can mean no comparison, and a followed curve
  // adds 0x80: item 1 gives 2 | 0x80 = 0x82.
  EXPECT_EQ(ConditionCompare(true, true, 1), 0x82);
  EXPECT_EQ(ConditionCompare(false, false, 2), 0);
  EXPECT_EQ(ComparisonItem(0x82), 1);
  // A stored 0 falls back to item 0 instead of becoming -1.
  EXPECT_EQ(ComparisonItem(0), 0);
  EXPECT_TRUE(FollowsCurve(0x81));
  // Bit 15 marks a minimum time and the seconds are capped at 255, so 300 is stored as 0x80FF.
  EXPECT_EQ(DigitalMinTime(300), 255 | 0x8000);
  EXPECT_EQ(DigitalMinTime(30), 30 | 0x8000);
  EXPECT_TRUE(IsMinTime(0x801E));
  EXPECT_EQ(MinTimeSeconds(0x801E), 30);
  EXPECT_EQ(CappedByte(999), 255);
}

// Builds a period from whole hours. The date equals kToday in the table test below, so the date
// check passes unless a case changes it.
TTimeConditionInput Period(int startHour, int endHour, TRepetition repetition = {}) {
  TTimeConditionInput input;
  input.StartSeconds = startHour * 3600;
  input.EndSeconds = endHour * 3600;
  input.Date = 46000;
  input.Repetition = repetition;
  return input;
}

TEST(ConditionRow, TimeConditionsStoredOrRefused) {
  constexpr int kToday = 46000;
  const auto hours = [](int count) {
    return TRepetition{TRepetitionKind::Repeating, {count, TRepetitionUnit::Hours}, 0};
  };
  struct TCase {
    const char* Name;
    TTimeConditionInput Input;
    int Refusal;
    TTimeCondition Row;
  };
  TTimeConditionInput allDay = Period(0, 0);
  allDay.AllDay = true;
  TTimeConditionInput yesterday = Period(8, 9);
  yesterday.Date = kToday - 1;
  // Rows hold start, end, date and repetition, with times in units of two seconds: 22:00 is 79200
  // s, stored as 39600, and a full day ends at 43200. A repetition in hours may equal the period's
  // length but not exceed it. 22:00-02:00 crosses midnight and lasts 4 hours, so 4 is stored and 5
  // refused. Weekly days are a bit mask under bit 15, so 0x41 becomes 0x8041.
  const TCase cases[] = {
      {"00:00-00:00 all day", allDay, 0, {0, 43200, kToday, 0}},
      {"00:00-00:00 not all day", Period(0, 0), 646, {}},
      {"22:00-02:00 every 5 h", Period(22, 2, hours(5)), 999, {}},
      {"22:00-02:00 every 4 h", Period(22, 2, hours(4)), 0, {39600, 3600, kToday, 4}},
      {"all day every 24 h",
       [&] {
         auto i = allDay;
         i.Repetition = hours(24);
         return i;
       }(),
       0,
       {0, 43200, kToday, 24}},
      {"all day every 25 h",
       [&] {
         auto i = allDay;
         i.Repetition = hours(25);
         return i;
       }(),
       999,
       {}},
      {"a date before the controller's", yesterday, 447, {}},
      {"weekly without a day", Period(8, 9, {TRepetitionKind::Weekly, {}, 0}), 448, {}},
      {"weekly Monday and Sunday",
       Period(8, 9, {TRepetitionKind::Weekly, {}, 0x41}),
       0,
       {14400, 16200, kToday, 0x8041}},
      {"every 2 days over a short period",
       Period(8, 9, {TRepetitionKind::Repeating, {2, TRepetitionUnit::Days}, 0}),
       0,
       {14400, 16200, kToday, 48}},
  };
  for (const TCase& c : cases) {
    const TTimeConditionResult result = StoreTimeCondition(c.Input, kToday);
    EXPECT_EQ(result.RefusalText, c.Refusal) << c.Name;
    // A refused input is judged by its text number alone, which is why those cases leave the row
    // empty.
    if (c.Refusal == 0) {
      EXPECT_EQ(result.Row, c.Row) << c.Name;
    }
  }
}

TEST(ConditionRow, RepeatingCountsKeptInTheWord) {
  TTimeConditionInput input = Period(8, 9);
  input.AllDay = true;
  input.Repetition = {TRepetitionKind::Repeating, {46, TRepetitionUnit::Months}, 0};
  TTimeConditionResult result = StoreTimeCondition(input, 0);
  EXPECT_EQ(result.RefusalText, 0);
  EXPECT_EQ(result.StoredCount, 45);
  // A month counts as 720 hours. 46 months would be 33120, which reaches bit 15, the weekly mark;
  // 45 months give 32400 and stay below it.
  EXPECT_EQ(result.Row.Repetition, 45 * 720);
  input.Repetition.Period.Count = 0;
  result = StoreTimeCondition(input, 0);
  EXPECT_EQ(result.StoredCount, 1);
  EXPECT_EQ(result.Row.Repetition, 720) << "0 would store once";
}

TEST(ConditionRow, DayCountsFrom18991230) {
  EXPECT_EQ(DayCount(QDate(1899, 12, 31)), 1);
  EXPECT_EQ(DayCount(QDate(2026, 12, 18)), 46374);
  EXPECT_EQ(DayCountDate(46374), QDate(2026, 12, 18));
  EXPECT_FALSE(DayCountDate(0).has_value());
  EXPECT_FALSE(DayCountDate(9999999).has_value());
}

TEST(SaveChecks, RefusalsInTheirOrder) {
  // Room for 3 conditions, 4 outlets, 2 doses, 3 pump and 3 light rows of which 2 are the same
  // free rows, and 1 curve.
  const TXYSaveRoom room{3, 4, 2, TXYSaveRoom::TDimmerRoom{3, 3, 2}, 1};
  struct TCase {
    const char* Name;
    TXYSaveCounts Counts;
    int Refusal;
  };
  // Counts run in the order conditions, curves, outlets, doses, pumps, lights.
  const TCase cases[] = {
      {"fits", {2, 1, 1, 1, 1, 1}, 0},
      {"no condition", {0, 0, 1, 0, 0, 0}, 647},
      {"no action", {1, 0, 0, 0, 0, 0}, 648},
      {"too many conditions", {4, 0, 1, 0, 0, 0}, 642},
      {"too many outlets", {1, 0, 5, 0, 0, 0}, 642},
      {"too many doses", {1, 0, 0, 3, 0, 0}, 642},
      {"pumps alone fit", {1, 0, 0, 0, 3, 0}, 0},
      {"lights alone fit", {1, 0, 0, 0, 0, 3}, 0},
      // 3 + 3 - 2 shared free rows: 4 rows for both models together.
      {"pumps and lights together exceed", {1, 0, 0, 0, 3, 2}, 642},
      {"pumps and lights together fit", {1, 0, 0, 0, 2, 2}, 0},
      {"too many curves", {2, 2, 1, 0, 0, 0}, 268},
  };
  for (const TCase& c : cases) EXPECT_EQ(CheckXYSave(c.Counts, room), c.Refusal) << c.Name;
  // Tables the controller lacks are not counted.
  EXPECT_EQ(CheckXYSave({1, 0, 0, 5, 5, 5}, {1, 0, std::nullopt, std::nullopt, 0}), 0);
}

TEST(SaveChecks, CurveRoomCountsFreeAndOwnRowsOnce) {
  const std::vector<bool> freeRows = {false, true, false, true};
  EXPECT_EQ(CurveRoom(freeRows, std::vector<int>{}), 2);
  // Row 0 is the programme's own and adds one to the two free rows, though it is listed twice; -1
  // stands for no row.
  EXPECT_EQ(CurveRoom(freeRows, std::vector<int>{0, 0, -1}), 3);
  EXPECT_EQ(CurveRoom(freeRows, std::vector<int>{1, 7}), 2) << "a free row or one outside";
}

}  // namespace
}  // namespace reefdesk::xyprograms
