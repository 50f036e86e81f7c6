/*
 * Builds time edits whose text uses the locale's time separator, and converts their time to and
 * from seconds of the day. The separator is read when a format string is made, so a picker keeps
 * the one it was built with.
 */
#include "time_pickers.h"

#include <QLocale>

namespace reefdesk {

namespace {

constexpr int kSecondsPerDay = 86400;

}  // namespace

QString TimeSeparator() {
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  // Letters with their marks, quoted words and blanks around an AM/PM part
  // are not the separator.
  for (const QChar c : format)
    if (!c.isLetter() && !c.isMark() && c != u'\'' && !c.isSpace()) return QString(c);
  return QStringLiteral(":");
}

QString HoursMinutesFormat() {
  // The separator lands inside the quoted text, where it is shown as it is: with ":" the format is
  // HH'h:'mm'm', which shows 08h:30m.
  return QStringLiteral("HH'h") + TimeSeparator() + QStringLiteral("'mm'm'");
}

QString MinutesSecondsFormat() {
  return QStringLiteral("mm'm") + TimeSeparator() + QStringLiteral("'ss's'");
}

QString HoursMinutesSecondsFormat() {
  const QString separator = TimeSeparator();
  return QStringLiteral("HH'h") + separator + QStringLiteral("'mm'm") + separator +
         QStringLiteral("'ss's'");
}

QTimeEdit* MakeTimePicker(QWidget* parent, const char* name, const QString& format) {
  auto* picker = new QTimeEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setDisplayFormat(format);
  picker->setTime(QTime(0, 0));
  return picker;
}

int PickerSeconds(const QTimeEdit& picker) { return QTime(0, 0).secsTo(picker.time()); }

void SetPickerSeconds(QTimeEdit& picker, int seconds) {
  // The second remainder brings negative seconds into the day: -60 becomes 86340, or 23:59:00, and
  // 86400 wraps to 0.
  picker.setTime(
      QTime(0, 0).addSecs(((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay));
}

}  // namespace reefdesk
