/*
 * Converts a dosing row to control values and back, with the controller's time passed in.
 * LoadDosingForm turns stored units into seconds and splits the repetition word, where a flag
 * tells a weekday set from an interval in hours. AcceptDosingForm goes the other way, or returns
 * the text number of a refusal.
 */
#include "dosing_programme_form.h"

#include <algorithm>
#include <cmath>

namespace reefdesk::dosing {

namespace {

using encodings::TRepetition;
using encodings::TRepetitionKind;
using encodings::TRepetitionUnit;
using encodings::TRepetitionWord;

constexpr int kLargestCount = 100;
constexpr int kSecondsPerDay = 86400;
constexpr int kDaysPerWeek = 7;

// Monday 0 .. Sunday 6 of a date serial (serial 0, 1899-12-30, a Saturday).
int WeekdayOf(TDateTime date) {
  // Adding 7 after the first remainder keeps serials below 0 in range: serial -6 gives -1, then 6,
  // Sunday. Serial 0 gives 5, Saturday.
  const auto days = static_cast<long long>(std::floor(date));
  return static_cast<int>(((days + 5) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek);
}

}  // namespace

int MaxIntervalCount(TRepetitionUnit unit) {
  // The division rounds down so that the hours fit in 16383: a 720-hour unit would allow 22, while
  // a 24-hour unit would allow 682 and is cut to 100.
  return std::min(kLargestCount, kIntervalBits / encodings::HoursPerRepetitionUnit(unit));
}

TDosingForm LoadDosingForm(const TDosingRow& row, int pumpCount, const TControllerNow& now) {
  TDosingForm form;
  form.Date = now.Date;
  form.TimeSeconds = now.TimeSeconds;
  if (IsFreeRow(row.Pump, pumpCount)) return form;
  const auto word = static_cast<std::uint16_t>(row.Repetition);
  if ((word & TRepetitionWord::kWeeklyFlag) != 0) {
    // A weekly row leaves form.Date at the controller's date instead of its stored one.
    form.Kind = TRepetitionKind::Weekly;
    form.WeekDays = TRepetitionWord::Decode(word).WeekDays;
  } else {
    form.Date = std::floor(row.Date);
    const TRepetition repetition =
        TRepetitionWord::Decode(static_cast<std::uint16_t>(word & kIntervalBits));
    form.Kind = repetition.Kind;
    if (repetition.Kind == TRepetitionKind::Repeating) {
      form.Unit = repetition.Period.Unit;
      form.Count = repetition.Period.Count;
    }
  }
  form.TimeSeconds = row.Seconds * 2;
  form.Millilitres = row.Millilitres;
  form.Diluted = row.Dilution != 0;
  form.DilutionSeconds = form.Diluted ? row.Dilution * 60 : 0;
  return form;
}

TDateTime WeeklyStartDate(const TControllerNow& now, int weekDays, int t) {
  const int today = WeekdayOf(now.Date);
  if ((weekDays & (1 << today)) != 0)
    return t >= now.TimeSeconds ? now.Date : now.Date + kDaysPerWeek;
  // Today is not a chosen day here. From Wednesday (2) with only Monday (bit 0) set, ahead stops
  // at 5, since (2 + 5) % 7 is 0.
  for (int ahead = 1; ahead < kDaysPerWeek; ++ahead)
    if ((weekDays & (1 << ((today + ahead) % kDaysPerWeek))) != 0) return now.Date + ahead;
  return now.Date;
}

std::variant<TDosingRow, int> AcceptDosingForm(const TDosingForm& form, const TControllerNow& now,
                                               int pump) {
  if (form.Millilitres <= 0) return kNoDoseText;
  const TDateTime date = std::floor(form.Date);
  const int t = form.TimeSeconds;
  TDosingRow row;
  row.Pump = pump;
  row.Millilitres = form.Millilitres;
  // Whole minutes in 2-second units: 08:30:45 is 30645, stored as 14400 + 900 = 15300, and loads
  // back as 08:30:00.
  row.Seconds = t / 3600 * 1800 + t / 60 % 60 * 30;
  row.Dilution =
      form.Diluted ? form.DilutionSeconds / 3600 * 60 + form.DilutionSeconds / 60 % 60 : 0;
  row.Date = date;
  if (form.Kind == TRepetitionKind::Weekly) {
    const int days = form.WeekDays & TRepetitionWord::kWeekDayMask;
    // Must come before WeeklyStartDate, which needs at least one day.
    if (days == 0) return kNoWeekDayText;
    row.Date = WeeklyStartDate(now, days, t);
    row.Repetition =
        TRepetitionWord::Encode({TRepetitionKind::Weekly, {}, static_cast<std::uint8_t>(days)});
    return row;
  }
  // Compared in seconds, so a start equal to the controller's time is still accepted.
  const double start = date * kSecondsPerDay + t;
  if (start < std::floor(now.Date) * kSecondsPerDay + now.TimeSeconds) return kPastStartText;
  if (form.Kind == TRepetitionKind::Repeating) {
    const int count = std::clamp(form.Count, 1, MaxIntervalCount(form.Unit));
    row.Repetition = encodings::RepetitionHours(count, form.Unit);
  }
  return row;
}

}  // namespace reefdesk::dosing
