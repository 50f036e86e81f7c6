/*
 * Translates repetition words to and from a kind, a count and a unit. Decode rules out zero and
 * the weekly flag before SplitRepetition sees the hours. Encode goes back through ClampCount and
 * RepetitionHours, both built on HoursPerRepetitionUnit.
 */
#include "repetition_word.h"

#include <algorithm>

namespace reefdesk::encodings {

TRepetitionPeriod SplitRepetition(int hours) {
  // Zero divides evenly by both units, so it is kept out and ends as 0 hours. Months are tried
  // first because 720 is also a multiple of 24: 1440 gives 2 months, 48 gives 2 days, 50 stays 50
  // hours.
  if (hours != 0 && hours % kHoursPerMonth == 0)
    return {hours / kHoursPerMonth, TRepetitionUnit::Months};
  if (hours != 0 && hours % kHoursPerDay == 0) return {hours / kHoursPerDay, TRepetitionUnit::Days};
  return {hours, TRepetitionUnit::Hours};
}

int HoursPerRepetitionUnit(TRepetitionUnit unit) {
  switch (unit) {
    case TRepetitionUnit::Months:
      return kHoursPerMonth;
    case TRepetitionUnit::Days:
      return kHoursPerDay;
    case TRepetitionUnit::Hours:
      break;
  }
  return 1;
}

int RepetitionHours(int count, TRepetitionUnit unit) {
  return count * HoursPerRepetitionUnit(unit);
}

TRepetition TRepetitionWord::Decode(std::uint16_t word) {
  if (word == 0) return {};
  if ((word & kWeeklyFlag) != 0)
    return {TRepetitionKind::Weekly, {}, static_cast<std::uint8_t>(word & kWeekDayMask)};
  return {TRepetitionKind::Repeating, SplitRepetition(word), 0};
}

std::uint16_t TRepetitionWord::Encode(const TRepetition& repetition) {
  switch (repetition.Kind) {
    case TRepetitionKind::Weekly:
      return static_cast<std::uint16_t>(kWeeklyFlag | (repetition.WeekDays & kWeekDayMask));
    case TRepetitionKind::Repeating: {
      const TRepetitionUnit unit = repetition.Period.Unit;
      return static_cast<std::uint16_t>(
          RepetitionHours(ClampCount(repetition.Period.Count, unit), unit));
    }
    case TRepetitionKind::Single:
      break;
  }
  return 0;
}

int TRepetitionWord::MaxCount(TRepetitionUnit unit) {
  return kMaxHours / HoursPerRepetitionUnit(unit);
}

int TRepetitionWord::ClampCount(int count, TRepetitionUnit unit) {
  // 50 months become 45, or 32400 hours, still below bit 15.
  return std::clamp(count, kMinCount, MaxCount(unit));
}

}  // namespace reefdesk::encodings
