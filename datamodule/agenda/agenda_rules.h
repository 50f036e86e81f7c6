// The controller's agenda: reminders with a due day, a due minute of the day,
// a message and a repetition period in hours. These are its rules without a
// screen or a bus: which entries are free or listed, when an entry falls due
// (and when its stored values make no moment at all), the order of the list,
// a period in the largest unit that divides it, and what the edit dialog
// accepts.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

#include "date_time_serial.h"
#include "repetition_word.h"

namespace reefdesk::agenda {

// A period is counted in hours, entered and shown in hours, days or months
// like the repetition words of the other tables.
using encodings::kHoursPerDay;
using encodings::kHoursPerMonth;
using encodings::RepetitionHours;
using encodings::SplitRepetition;
using encodings::TRepetitionUnit;
using TRepetition = encodings::TRepetitionPeriod;

// The period lives in bits 0-13; an entry with bit 14 or 15 set is not listed.
inline constexpr int kRepetitionMask = 0x3FFF;
inline constexpr int kMaxRepetitionHours = kRepetitionMask;
inline constexpr int kUnlistedFlags = 0xC000;
inline constexpr int kMinutesPerDay = 24 * 60;
// The count the dialog takes for a period.
inline constexpr int kMinRepetitionCount = 1;
inline constexpr int kMaxRepetitionCount = 100;
// The longest message the dialog writes.
inline constexpr int kMaxMessageLength = 21;

// An entry as the controller stores it: the day number (0 = free), the due
// minute after midnight and the repetition word.
struct TAgendaRecord {
  int Day = 0;
  int Minute = 0;
  int Repetition = 0;
};

// A free entry may take a new reminder.
constexpr bool IsFree(const TAgendaRecord& record) { return record.Day < 1; }
// A set entry without the flags that hide it.
constexpr bool IsListed(const TAgendaRecord& record) {
  return record.Day > 0 && (record.Repetition & kUnlistedFlags) == 0;
}

// When an entry falls due: its date (a date-time serial, as the day number
// reads through the date conversion) at its minute; none when the minute is
// not a time of day or the date is not a calendar date. Controller moments
// carry no time zone: they are given in UTC, where every time of day exists.
std::optional<QDateTime> DueMoment(TDateTime date, int minute);
// What the list shows for an entry that makes no moment.
QDateTime PlaceholderMoment();

// One line of the list: the entry it shows, how it sorts, what it shows, and
// whether it stands for an entry that makes no moment (listed at the
// placeholder, in red, and not editable).
struct TAgendaRow {
  int Entry = -1;
  TAgendaRecord Record;
  QDateTime Due;
  bool Invalid = false;
};
TAgendaRow MakeAgendaRow(int entry, const TAgendaRecord& record, TDateTime date);
// The list's order: by day number, then by minute.
bool AgendaRowLess(const TAgendaRecord& a, const TAgendaRecord& b);

// What the edit dialog holds when OK is pressed.
struct TAgendaInput {
  QDate Date;
  QTime Time;
  QString Message;
  bool Repeats = false;
  int Count = kMinRepetitionCount;
  TRepetitionUnit Unit = TRepetitionUnit::Hours;
};
// What an accepted input writes, field by field in this order.
struct TAgendaWrite {
  TDateTime Date = 0;  // whole days
  int Minute = 0;
  QString Message;  // trimmed
  int Repetition = 0;
  friend bool operator==(const TAgendaWrite&, const TAgendaWrite&) = default;
};
// The entry to write, or none when the input is refused: an empty message
// once trimmed, a moment before the controller's clock (now), or a period
// beyond kMaxRepetitionHours.
std::optional<TAgendaWrite> AcceptAgendaInput(const TAgendaInput& input, TDateTime now);

}  // namespace reefdesk::agenda
