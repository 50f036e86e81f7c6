#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The general float-to-text conversion the system uses everywhere a value is
// shown: up to 15 significant digits, the given decimal separator, no
// thousands separators, and the exponent form (such as "1E-5" or "1E20") only
// for values too small or too large for plain digits.
QString FloatToText(double value, QChar decimalSeparator);

// Parses a decimal number written with the given decimal separator (an
// optional sign, digits, one separator, an optional exponent). Blanks and
// control characters around the number are ignored. Anything else, and any
// value that is not finite, gives no value.
std::optional<double> TextToFloat(const QString& text, QChar decimalSeparator);

// The decimal separator of the user's locale (QLocale's default).
QChar UserDecimalSeparator();

// The thousands separator of the user's locale (QLocale's default).
QChar UserThousandsSeparator();
