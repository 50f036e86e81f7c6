// The model of the dosing programme dialog: what its controls show for a
// ProgrammiPompe row (new or stored), and the row its controls give on OK or
// the text that refuses them. The controller's date and time come in as
// arguments, so that the weekly start date and the refusal of a start in the
// past are plain functions of them.
#pragma once

#include <variant>

#include "dosing_rows.h"
#include "repetition_word.h"

namespace reefdesk::dosing {

// The dialog's controls as values.
struct TDosingForm {
  encodings::TRepetitionKind Kind = encodings::TRepetitionKind::Single;
  TDateTime Date = 0;  // whole days
  int TimeSeconds = 0;
  int Count = 1;  // EditScadenza
  encodings::TRepetitionUnit Unit = encodings::TRepetitionUnit::Hours;
  int WeekDays = 0;
  int Millilitres = 0;
  bool Diluted = false;
  int DilutionSeconds = 0;  // TimeDiluizione as seconds of the day
  bool operator==(const TDosingForm&) const = default;
};

// The controller's date (whole days) and time of day in seconds.
struct TControllerNow {
  TDateTime Date = 0;
  int TimeSeconds = 0;
};

// EditScadenza's range in a unit: 1 .. 100, and no more than an interval
// whose hours fit bits 0-13 (22 months), so that it never reads back as
// another interval or as weekly.
int MaxIntervalCount(encodings::TRepetitionUnit unit);

// The form of a row: a new row (free for pumpCount) shows the controller's
// date and time, kind single; a stored one its own values.
TDosingForm LoadDosingForm(const TDosingRow& row, int pumpCount, const TControllerNow& now);

// The first start of a weekly programme at time of day t: the controller's
// date when its weekday is chosen and t is not earlier than its time, else
// the next chosen weekday (a week on when only today is chosen). weekDays
// must hold a day.
TDateTime WeeklyStartDate(const TControllerNow& now, int weekDays, int t);

// The refusals of OK: 446 no dose, 447 a start in the past, 448 a weekly
// programme without a day.
inline constexpr int kNoDoseText = 446;
inline constexpr int kPastStartText = 447;
inline constexpr int kNoWeekDayText = 448;

// The row OK writes for pump (0-based), or the refusal's text number.
std::variant<TDosingRow, int> AcceptDosingForm(const TDosingForm& form, const TControllerNow& now,
                                               int pump);

}  // namespace reefdesk::dosing
