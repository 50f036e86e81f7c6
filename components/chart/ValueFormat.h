#pragma once

#include <QChar>
#include <QString>

#include <optional>

// Values as text by a pattern, as the value hint of a chart shows them.

// A number by a pattern of digit places: "0" always gives a digit, "#" only
// a significant one, "." places the decimal separator, "," before it groups
// thousands, "E+" / "E-" (or "e+" / "e-") followed by "0"s writes an
// exponent. Text in single or double quotes, and every other character,
// stands as written. Up to three sections joined by ";" are for positive,
// negative and zero values; a negative value shown by a section of its own
// takes no minus sign. None when the pattern is malformed (an unclosed
// quote, more than three sections).
std::optional<QString> FormatNumber(double value, const QString& pattern, QChar decimalSeparator,
                                    QChar thousandsSeparator);

// A date-time serial (days since 1899-12-30, the time of day as the fraction)
// by a pattern: "yy", "yyyy"; "m", "mm" (the month, or the minutes right
// after an hour), "mmm", "mmmm" (month names); "d", "dd", "ddd", "dddd" (day
// names); "h", "hh"; "n", "nn" (minutes); "s", "ss"; "z", "zzz"
// (milliseconds); "am/pm" or "a/p" (and the hour counted 1 to 12). The
// letters are read in any case; quoted text and every other character stand
// as written. The serial is read as it stands, with no time zone. None when the pattern has an
// unclosed quote or the serial lies outside the dates a serial can hold.
std::optional<QString> FormatDayTime(double serial, const QString& pattern);
