// Sets of week days as the controller keeps them: bit 0 Monday to bit 6
// Sunday. A repetition word with bit 15 set repeats weekly on the days of its
// low byte.
#pragma once

#include <cstdint>

namespace reefdesk::encodings {

enum TWeekDay : int {
  wdMonday = 0,
  wdTuesday,
  wdWednesday,
  wdThursday,
  wdFriday,
  wdSaturday,
  wdSunday,
};

inline constexpr int kDaysPerWeek = 7;
inline constexpr std::uint8_t kEveryDay = 0x7F;
inline constexpr std::uint16_t kWeeklyRepetitionFlag = 0x8000;

constexpr std::uint8_t WeekDayBit(TWeekDay day) { return static_cast<std::uint8_t>(1u << day); }
constexpr bool HasWeekDay(std::uint8_t mask, TWeekDay day) { return (mask & WeekDayBit(day)) != 0; }

constexpr bool IsWeeklyRepetition(std::uint16_t repetition) {
  return (repetition & kWeeklyRepetitionFlag) != 0;
}
constexpr std::uint8_t WeeklyRepetitionDays(std::uint16_t repetition) {
  return static_cast<std::uint8_t>(repetition & 0xFF);
}

}  // namespace reefdesk::encodings
