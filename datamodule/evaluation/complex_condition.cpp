/*
 * Decides whether a single condition of a programme holds. Time conditions depend only on their
 * fields and on the moment ControllerMomentOf takes from the clock. Sensor conditions also depend
 * on earlier passes: HoldsSensorCondition reads the programme's state and ticks and may write
 * WaitStart and ActivatedTick, so the caller must change State only after its conditions have been
 * tested.
 */
#include "complex_condition.h"

#include "day_times.h"

namespace reefdesk::evaluation {

namespace {

enum TComparison : int {
  cmpEqual = 0,
  cmpGreater = 1,
  cmpLess = 2,
  cmpGreaterOrEqual = 3,
  cmpLessOrEqual = 4,
};

constexpr int kComparisonMask = 0x7F;
constexpr std::uint16_t kMinimumOnTimeFlag = 0x8000;
constexpr std::uint16_t kMinimumOnTimeMask = 0x7FFF;
constexpr std::int64_t kSecondsPerHour = 3600;
const QDate kDayZero(1899, 12, 30);

bool Compares(int comparison, int value, int reference) {
  switch (comparison) {
    case cmpEqual:
      return value == reference;
    case cmpGreater:
      return value > reference;
    case cmpLess:
      return value < reference;
    case cmpGreaterOrEqual:
      return value >= reference;
    case cmpLessOrEqual:
      return value <= reference;
    default:
      return false;
  }
}

// The reference an idle programme must pass: moved by the hysteresis away
// from the side the comparison acts on, so that it starts past the band and,
// once active, stops only back at the reference.
int IdleReference(int comparison, int reference, int hysteresis) {
  // With > 250 and a hysteresis of 5, an idle programme needs at least 256, while an active one
  // holds down to 251. Equality has no side to move away from.
  switch (comparison) {
    case cmpGreater:
    case cmpGreaterOrEqual:
      return reference + hysteresis;
    case cmpLess:
    case cmpLessOrEqual:
      return reference - hysteresis;
    default:
      return reference;
  }
}

}  // namespace

bool InDayWindow(int start, int end, int time) {
  if (start < end) return start <= time && time <= end;
  // Equal ends also come here and cover the whole day. From 79200 to 21600 (22:00 to 06:00), 82800
  // and 3600 are inside, 43200 is not.
  return time >= start || time <= end;
}

std::optional<TControllerMoment> ControllerMomentOf(TDateTime clock) {
  const std::optional<TDateAndTime> parts = FromDateTimeSerial(clock);
  if (!parts) return std::nullopt;
  // Qt counts week days from 1 for Monday, TWeekDay from 0.
  return TControllerMoment{static_cast<int>(kDayZero.daysTo(parts->Date)),
                           static_cast<int>(parts->MillisecondsOfDay / 1000),
                           static_cast<encodings::TWeekDay>(parts->Date.dayOfWeek() - 1)};
}

bool HoldsTimeCondition(const TTimeCondition& condition, const TControllerMoment& moment) {
  if (moment.Day < condition.StartDay) return false;
  const int start = encodings::TwoSecondUnitsToSeconds(condition.Start);
  const int end = encodings::TwoSecondUnitsToSeconds(condition.End);
  const bool inWindow = InDayWindow(start, end, moment.Second);
  if (condition.Repeat == 0) return moment.Day == condition.StartDay && inWindow;
  if (encodings::IsWeeklyRepetition(condition.Repeat)) {
    return inWindow &&
           encodings::HasWeekDay(encodings::WeeklyRepetitionDays(condition.Repeat), moment.WeekDay);
  }
  // Every N hours, each time for the window's length, from the start day at
  // the start time: nothing before that.
  const std::int64_t elapsed =
      static_cast<std::int64_t>(moment.Day - condition.StartDay) * encodings::kSecondsPerDay +
      moment.Second - start;
  if (elapsed < 0) return false;
  const std::int64_t length = start < end ? end - start : encodings::kSecondsPerDay - (start - end);
  // Repeat is not 0 here, so the remainder is defined. Every 12 hours from 08:00 to 09:00: at
  // 20:30 elapsed is 45000, the remainder 1800 is below 3600 and it holds. The end second itself
  // is excluded, unlike in InDayWindow.
  return elapsed % (condition.Repeat * kSecondsPerHour) < length;
}

bool HoldsSensorCondition(const TSensorCondition& condition, const TSensorReading& reading,
                          TComplexProgramState& state, std::int64_t now, bool firmwareAbove700) {
  const int comparison = condition.Compare & kComparisonMask;
  int reference = reading.Reference;
  bool holding = false;
  // With the flag set the word is a time, so no band is applied; the seconds become milliseconds
  // to match the ticks.
  if ((condition.Hysteresis & kMinimumOnTimeFlag) != 0) {
    const std::int64_t minimum =
        static_cast<std::int64_t>(condition.Hysteresis & kMinimumOnTimeMask) * 1000;
    holding =
        state.State == crsActive && state.ActivatedTick && now - *state.ActivatedTick < minimum;
  } else if (state.State == crsIdle) {
    reference = IdleReference(comparison, reference, condition.Hysteresis);
  }
  const bool compared = Compares(comparison, reading.Value, reference);

  bool permitted = true;
  const bool waits = firmwareAbove700 && reading.Digital && condition.Wait > 0 &&
                     state.State == crsIdle && !state.ActivatedTick;
  if (waits && !compared) {
    // A blip of the input does not count towards a later wait.
    state.WaitStart.reset();
  } else if (waits && !holding) {
    // Only the first holding pass sets the start; later passes measure from it. A Wait of 5 is
    // over once more than 5000 ms have gone by.
    if (!state.WaitStart) state.WaitStart = now;
    permitted = now - *state.WaitStart > static_cast<std::int64_t>(condition.Wait) * 1000;
    if (permitted) state.ActivatedTick = now;
  }
  return (compared || holding) && permitted;
}

}  // namespace reefdesk::evaluation
