/*
 * Formats times and weekday sets as short texts, by plain arithmetic and without any state.
 */
#include "time_texts.h"

#include <QStringList>
#include <algorithm>

#include "caption_texts.h"

namespace reefdesk {

QString HoursMinutesText(int hours, int minutes) {
  return QString::asprintf("%02ih.%02im", hours, minutes);
}

QString HoursMinutesOfSeconds(int seconds) {
  // Hours do not wrap at 24. For 3725 seconds, 3725 / 60 is 62 and 62 % 60 is 2, giving "01h.02m".
  return HoursMinutesText(seconds / 3600, seconds / 60 % 60);
}

QString DurationText(int seconds) {
  seconds = std::max(seconds, 0);
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 % 60;
  QString text;
  if (hours > 0) text += QString::number(hours) + QLatin1Char('h');
  // Zero minutes still show once there are hours: 3600 gives "1h0m0s".
  if (hours > 0 || minutes > 0) text += QString::number(minutes) + QLatin1Char('m');
  return text + QString::number(seconds % 60) + QLatin1Char('s');
}

QString WeekdayMaskText(const TTranslator& translator, int mask) {
  QStringList days;
  // Mask 5 has bits 0 and 2 set and joins texts 122 and 124; mask 0 gives an empty text.
  for (int day = 0; day < 7; ++day)
    if (mask & (1 << day)) days << UiText(translator, kMondayText + day);
  return days.join(QLatin1Char(' '));
}

}  // namespace reefdesk
