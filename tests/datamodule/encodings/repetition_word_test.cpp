// The repetition word of dosing programmes and complex-programme time
// conditions, both ways.
#include <gtest/gtest.h>

#include "repetition_word.h"

namespace reefdesk::encodings {
namespace {

constexpr TRepetitionUnit kHours = TRepetitionUnit::Hours;
constexpr TRepetitionUnit kDays = TRepetitionUnit::Days;
constexpr TRepetitionUnit kMonths = TRepetitionUnit::Months;

TRepetition Repeating(int count, TRepetitionUnit unit) {
  return {TRepetitionKind::Repeating, {count, unit}, 0};
}
TRepetition Weekly(std::uint8_t days) { return {TRepetitionKind::Weekly, {}, days}; }

TEST(RepetitionWord, WordsAndWhatTheyShowBothWays) {
  struct TCase {
    std::uint16_t Word;
    TRepetition Shown;
  };
  const TCase cases[] = {
      {0, {}},
      {1440, Repeating(2, kMonths)},
      {48, Repeating(2, kDays)},
      {5, Repeating(5, kHours)},
      {72, Repeating(3, kDays)},
      {720, Repeating(1, kMonths)},
      {744, Repeating(31, kDays)},
      {0x7E90, Repeating(45, kMonths)},  // the longest interval in months
      {0x7FFF, Repeating(0x7FFF, kHours)},
      {0x8041, Weekly(0x41)},  // Monday and Sunday
      {0x807F, Weekly(0x7F)},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TRepetitionWord::Decode(c.Word), c.Shown) << c.Word;
    EXPECT_EQ(TRepetitionWord::Encode(c.Shown), c.Word) << c.Word;
  }
}

TEST(RepetitionWord, WeeklyKeepsOnlyTheSevenDays) {
  EXPECT_EQ(TRepetitionWord::Decode(0x80FF), Weekly(0x7F));
  EXPECT_EQ(TRepetitionWord::Encode(Weekly(0xFF)), 0x807F);
  // Without a day the word still reads back as weekly, never as an interval.
  EXPECT_EQ(TRepetitionWord::Decode(TRepetitionWord::Encode(Weekly(0))).Kind,
            TRepetitionKind::Weekly);
}

TEST(RepetitionWord, RepeatingCountsStayBetweenOnceAndWeekly) {
  struct TCase {
    int Count;
    TRepetitionUnit Unit;
    int Stored;  // the count the word holds
  };
  const TCase cases[] = {
      {0, kHours, 1},  // 0 would read back as once
      {-3, kDays, 1},          {999, kHours, 999}, {999, kDays, 999}, {1366, kDays, 1365},
      {45, kMonths, 45},       {46, kMonths, 45},  // 46 months would set the weekly flag
      {91, kMonths, 45},       {92, kMonths, 45},  // 92 months would wrap past 16 bits
      {40000, kHours, 0x7FFF},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TRepetitionWord::ClampCount(c.Count, c.Unit), c.Stored) << c.Count;
    const std::uint16_t word = TRepetitionWord::Encode(Repeating(c.Count, c.Unit));
    EXPECT_EQ(word, RepetitionHours(c.Stored, c.Unit)) << c.Count;
    EXPECT_EQ(TRepetitionWord::Decode(word).Kind, TRepetitionKind::Repeating) << c.Count;
  }
  EXPECT_EQ(TRepetitionWord::MaxCount(kMonths), 45);
}

TEST(RepetitionWord, SingleStoresZeroWhateverItsOtherParts) {
  EXPECT_EQ(TRepetitionWord::Encode({TRepetitionKind::Single, {7, kDays}, 0x7F}), 0);
}

}  // namespace
}  // namespace reefdesk::encodings
