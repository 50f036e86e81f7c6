#pragma once

#include <QChar>
#include <QString>

// A number as text through a format pattern of the kind the design's
// controls carry ("0.00", "#,##0.0 'mV'", "0.0E+00", "0;(0);'zero'"):
// '0' a digit that is always shown, '#' a digit shown only when needed, the
// first '.' the decimal point, ',' anywhere groups the thousands, "E+" or
// "E-" followed by zeros an exponent (the sign always, or only when
// negative), text in quotes and any other character as it stands. Up to
// three sections split by ';' serve positive, negative (without its sign)
// and zero values. The separators are the user's (QLocale's default).
QString FormatFloat(const QString& format, double value);

// The same with the separators given.
QString FormatFloat(const QString& format, double value, QChar decimalSeparator,
                    QChar thousandsSeparator);
