// The time pickers of the programme dialogs: a time edit with the design's
// display format, whose separator is the locale's time separator, read and
// set as seconds of the day.
#pragma once

#include <QString>
#include <QTimeEdit>

namespace reefdesk {

// The locale's time separator (":" when its format names none).
QString TimeSeparator();
// "HH'h" + separator + "'mm'm'": hours and minutes.
QString HoursMinutesFormat();
// "mm'm" + separator + "'ss's'": minutes and seconds.
QString MinutesSecondsFormat();
// "HH'h" + separator + "'mm'm" + separator + "'ss's'".
QString HoursMinutesSecondsFormat();

// A picker named name with a display format, at 00:00:00.
QTimeEdit* MakeTimePicker(QWidget* parent, const char* name, const QString& format);
// The picker's time as seconds of the day, and back (whole seconds within
// one day).
int PickerSeconds(const QTimeEdit& picker);
void SetPickerSeconds(QTimeEdit& picker, int seconds);

}  // namespace reefdesk
