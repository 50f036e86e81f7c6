/*
 * Turns stored agenda values into list rows, and dialog input into values to store, without
 * touching the tables. Both directions treat a moment as a calendar day plus a minute after
 * midnight. A row starts at a placeholder moment, replaced when the stored values make a real one,
 * while refused input yields no value.
 */
#include "agenda_rules.h"

namespace reefdesk::agenda {

namespace {

constexpr int kPlaceholderYear = 2099;
constexpr int kPlaceholderMonth = 12;
constexpr int kPlaceholderDay = 31;

}  // namespace

std::optional<QDateTime> DueMoment(TDateTime date, int minute) {
  if (minute < 0 || minute >= kMinutesPerDay) return std::nullopt;
  const std::optional<TDateAndTime> day = FromDateTimeSerial(date);
  if (!day) return std::nullopt;
  // Minute 615 becomes 10:15; a time of day carried by date itself is ignored.
  return QDateTime(day->Date, QTime(minute / 60, minute % 60), Qt::UTC);
}

QDateTime PlaceholderMoment() {
  return QDateTime(QDate(kPlaceholderYear, kPlaceholderMonth, kPlaceholderDay), QTime(0, 0),
                   Qt::UTC);
}

TAgendaRow MakeAgendaRow(int entry, const TAgendaRecord& record, TDateTime date) {
  TAgendaRow row{entry, record, PlaceholderMoment(), true};
  if (const std::optional<QDateTime> due = DueMoment(date, record.Minute)) row.Due = *due;
  // A stored moment that is the placeholder itself cannot be told apart.
  row.Invalid = row.Due == PlaceholderMoment();
  return row;
}

bool AgendaRowLess(const TAgendaRecord& a, const TAgendaRecord& b) {
  if (a.Day != b.Day) return a.Day < b.Day;
  return a.Minute < b.Minute;
}

std::optional<TAgendaWrite> AcceptAgendaInput(const TAgendaInput& input, TDateTime now) {
  const QString message = input.Message.trimmed();
  if (message.isEmpty()) return std::nullopt;
  // Seconds are dropped here but kept in the clock: an entry for 10:15 is accepted at exactly
  // 10:15:00 and refused at 10:15:01.
  const QTime time(input.Time.hour(), input.Time.minute());
  const std::optional<TDateAndTime> clock = FromDateTimeSerial(now);
  if (clock &&
      QDateTime(input.Date, time, Qt::UTC) <
          QDateTime(clock->Date,
                    QTime::fromMSecsSinceStartOfDay(static_cast<int>(clock->MillisecondsOfDay)),
                    Qt::UTC))
    return std::nullopt;
  const int hours = input.Repeats ? RepetitionHours(input.Count, input.Unit) : 0;
  // The limit, 16383 hours, keeps the period out of bits 14 and 15, which would hide the entry
  // from the list.
  if (hours > kMaxRepetitionHours) return std::nullopt;
  return TAgendaWrite{ToDateTimeSerial(QDateTime(input.Date, QTime(0, 0), Qt::UTC)),
                      time.hour() * 60 + time.minute(), message, hours};
}

}  // namespace reefdesk::agenda
