/*
 * Turns numbers into text and back without a pattern. FloatToText breaks the magnitude into digits
 * and a decimal exponent with ToDecimal, then lays them out plainly or in exponent form and adds
 * the sign last. TextToFloat goes the other way, rewriting the text with a '.' before Qt's C
 * locale parses it, so the result depends only on the separator passed in.
 */
#include "NumberText.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr int kSignificantDigits = 15;

// Digits of |value| rounded to 15 significant digits, without trailing
// zeros, and the decimal exponent of the first digit (value = d.ddd x 10^e).
struct Decimal {
  QString digits;
  int exponent = 0;
};

// The exponent is taken after rounding, so a value that rounds up to 1E15 already carries 15.
// 0.00125 gives the digits 125 and the exponent -3.
Decimal ToDecimal(double magnitude) {
  // QString::number ignores the process locale, unlike the C library.
  const QString text = QString::number(magnitude, 'e', kSignificantDigits - 1);
  const qsizetype e = text.indexOf(u'e');
  Decimal decimal;
  decimal.digits = text.left(e).remove(u'.');
  decimal.exponent = text.mid(e + 1).toInt();
  while (decimal.digits.size() > 1 && decimal.digits.endsWith(u'0')) decimal.digits.chop(1);
  return decimal;
}

// The exponent places the separator: 125 with -3 becomes 0.00125, 12 with 3 is filled up to 1200,
// and 125 with 1 is split into 12.5.
QString PlainDigits(const Decimal& decimal, QChar separator) {
  const int integerDigits = decimal.exponent + 1;
  if (integerDigits <= 0)
    return QStringLiteral("0") + separator + QString(-integerDigits, u'0') + decimal.digits;
  if (integerDigits >= decimal.digits.size())
    return decimal.digits + QString(integerDigits - decimal.digits.size(), u'0');
  return decimal.digits.left(integerDigits) + separator + decimal.digits.mid(integerDigits);
}

QString ExponentDigits(const Decimal& decimal, QChar separator) {
  QString mantissa = decimal.digits.left(1);
  if (decimal.digits.size() > 1) mantissa += separator + decimal.digits.mid(1);
  return mantissa + u'E' + QString::number(decimal.exponent);
}

bool IsBlankOrControl(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

}  // namespace

QString FloatToText(double value, QChar decimalSeparator) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (value == 0) return QStringLiteral("0");
  const Decimal decimal = ToDecimal(std::fabs(value));
  // Plain digits while the integer part fits in 15 digits and the value is
  // not below 0.0001; the exponent form otherwise.
  const bool plain = decimal.exponent < kSignificantDigits && decimal.exponent >= -4;
  const QString magnitude =
      plain ? PlainDigits(decimal, decimalSeparator) : ExponentDigits(decimal, decimalSeparator);
  return value < 0 ? u'-' + magnitude : magnitude;
}

std::optional<double> TextToFloat(const QString& text, QChar decimalSeparator) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  if (begin == end) return std::nullopt;

  QByteArray ascii;
  bool digitSeen = false;
  bool separatorSeen = false;
  bool exponentSeen = false;
  for (qsizetype i = begin; i < end; ++i) {
    const QChar c = text[i];
    // A sign may stand only at the very start or straight after the exponent mark.
    const bool atStartOfPart = ascii.isEmpty() || ascii.endsWith('e');
    // isDigit also accepts digits of other scripts, which would not survive the cast to char.
    if (c.isDigit() && c.unicode() < 128) {
      digitSeen = true;
      ascii += char(c.unicode());
    } else if (c == decimalSeparator && !separatorSeen && !exponentSeen) {
      separatorSeen = true;
      ascii += '.';
    } else if ((c == u'e' || c == u'E') && digitSeen && !exponentSeen) {
      exponentSeen = true;
      // The exponent needs digits of its own, so "1e" is refused by the check after the loop.
      digitSeen = false;
      ascii += 'e';
    } else if ((c == u'+' || c == u'-') && atStartOfPart) {
      ascii += char(c.unicode());
    } else {
      return std::nullopt;
    }
  }
  if (!digitSeen) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(QString::fromLatin1(ascii), &ok);
  // Refuses numbers too large for a double, such as 1e999.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QChar UserDecimalSeparator() { return QLocale().decimalPoint().front(); }

QChar UserThousandsSeparator() {
  const QString group = QLocale().groupSeparator();
  // A locale without a group separator gives a null QChar.
  return group.isEmpty() ? QChar() : group.front();
}
