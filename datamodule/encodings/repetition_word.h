// The repetition word of dosing programmes and of the time conditions of
// complex programmes: 0 runs once, on the start date; bit 15 repeats weekly on
// the days of bits 0-6 (Monday to Sunday); any other value repeats every that
// many hours. The user enters an interval as N hours, N days (N x 24 hours) or
// N months of 30 days (N x 720 hours); a word that is a whole number of months
// shows as months, else of days as days, else as hours.
#pragma once

#include <cstdint>

namespace reefdesk::encodings {

// The units an interval is entered and shown in, in the order of the choice
// that offers them.
enum class TRepetitionUnit { Hours = 0, Days = 1, Months = 2 };

inline constexpr int kHoursPerDay = 24;
inline constexpr int kHoursPerMonth = 720;  // months of 30 days

// An interval as a count of one unit.
struct TRepetitionPeriod {
  int Count = 0;
  TRepetitionUnit Unit = TRepetitionUnit::Hours;
  friend bool operator==(const TRepetitionPeriod&, const TRepetitionPeriod&) = default;
};

// Hours as a count of the largest unit that divides them: months, then days,
// then hours (0 hours gives 0 hours).
TRepetitionPeriod SplitRepetition(int hours);
int HoursPerRepetitionUnit(TRepetitionUnit unit);
int RepetitionHours(int count, TRepetitionUnit unit);

// The word's three kinds, in the order of the choice that offers them
// ("Singolo", "Ripetitivo", "Settimanale").
enum class TRepetitionKind { Single = 0, Repeating = 1, Weekly = 2 };

// What a word says: its kind, the interval of a repeating word, the week days
// (bit 0 Monday .. bit 6 Sunday) of a weekly one.
struct TRepetition {
  TRepetitionKind Kind = TRepetitionKind::Single;
  TRepetitionPeriod Period;
  std::uint8_t WeekDays = 0;
  friend bool operator==(const TRepetition&, const TRepetition&) = default;
};

class TRepetitionWord {
 public:
  static constexpr std::uint16_t kWeeklyFlag = 0x8000;
  static constexpr std::uint8_t kWeekDayMask = 0x7F;
  // The longest interval: an interval must stay below the weekly flag, or the
  // word would read back as weekly (and a larger one wraps past 16 bits).
  static constexpr int kMaxHours = kWeeklyFlag - 1;
  static constexpr int kMinCount = 1;

  static TRepetition Decode(std::uint16_t word);
  // A weekly repetition keeps only bits 0-6 of its days (without a day it
  // still reads back as weekly: the editors refuse it first). A repeating one
  // stores its count through ClampCount, so it never reads back as once or
  // weekly.
  static std::uint16_t Encode(const TRepetition& repetition);

  // The count a repeating word can hold in that unit: at least 1 (0 would read
  // back as once) and at most kMaxHours in the unit (45 months, 1365 days,
  // 32767 hours). An edit shows the count stored.
  static int ClampCount(int count, TRepetitionUnit unit);
  static int MaxCount(TRepetitionUnit unit);
};

}  // namespace reefdesk::encodings
