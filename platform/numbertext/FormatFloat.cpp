/*
 * Formats a number by a pattern in passes. FormatFloat picks a section by the value's sign, Parse
 * turns it into tokens, Count sums up the placeholders, ToDigits rounds the magnitude to them and
 * Render walks the tokens to put the digits in place. The passes after the choice of section see
 * only a magnitude, so the minus sign of the number is settled in FormatFloat alone.
 */
#include "FormatFloat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NumberText.h"

namespace {

struct Token {
  enum Kind { Digit, Point, Exponent, Literal } kind;
  QString text;             // Literal: the text; Digit: "0" or "#"
  bool alwaysSign = false;  // Exponent: "E+"
  int exponentDigits = 0;   // Exponent: the zeros after the sign
};

// Grouping belongs to the whole section, since a comma leaves no token and its position is not
// kept.
struct Section {
  std::vector<Token> tokens;
  bool grouping = false;
};

// The sections split by ';' outside quotes.
QStringList SplitSections(const QString& format) {
  QStringList sections{QString()};
  // A null quote means outside quotes. Inside, only the same quote character ends the text, so the
  // other kind can stand in it.
  QChar quote;
  for (const QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      sections.append(QString());
      continue;
    }
    // The quotes stay in the section, because Parse still needs them to tell literals from
    // placeholders.
    sections.back().append(c);
  }
  return sections;
}

Section Parse(const QString& text) {
  Section section;
  bool pointSeen = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype end = text.indexOf(c, i + 1);
      // A quote that is never closed runs to the end of the section.
      const qsizetype stop = end < 0 ? text.size() : end;
      section.tokens.push_back({Token::Literal, text.mid(i + 1, stop - i - 1)});
      i = stop;
    } else if (c == u'0' || c == u'#') {
      section.tokens.push_back({Token::Digit, QString(c)});
    } else if (c == u'.' && !pointSeen) {
      pointSeen = true;
      section.tokens.push_back({Token::Point, {}});
    } else if (c == u',') {
      // A comma is never shown where it stands; it only turns grouping on.
      section.grouping = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < text.size() &&
               (text[i + 1] == u'+' || text[i + 1] == u'-')) {
      Token exponent{Token::Exponent, {}};
      exponent.alwaysSign = text[i + 1] == u'+';
      i += 2;
      while (i < text.size() && text[i] == u'0') {
        ++exponent.exponentDigits;
        ++i;
      }
      // Steps back onto the last character used, as the loop's own increment moves on from there.
      --i;
      section.tokens.push_back(exponent);
    } else {
      // A second point ends up here as well, as does an E without a sign after it.
      section.tokens.push_back({Token::Literal, QString(c)});
    }
  }
  return section;
}

struct DigitCounts {
  int integerPlaces = 0;  // placeholders before the point
  int minInteger = 0;     // from the first '0' before the point on
  int maxDecimals = 0;    // placeholders after the point
  int minDecimals = 0;    // up to the last '0' after the point
  bool exponent = false;
  bool alwaysSign = false;
  int exponentDigits = 0;
};

// Reduces the tokens to the limits ToDigits rounds and pads by. For "#,##0.0#" that is four
// integer places with at least one digit shown, and two decimals with at least one shown.
DigitCounts Count(const Section& section) {
  DigitCounts counts;
  bool afterPoint = false;
  for (const Token& token : section.tokens) {
    if (token.kind == Token::Point) afterPoint = true;
    if (token.kind == Token::Exponent) {
      counts.exponent = true;
      counts.alwaysSign = token.alwaysSign;
      counts.exponentDigits = token.exponentDigits;
      break;
    }
    if (token.kind != Token::Digit) continue;
    if (afterPoint) {
      ++counts.maxDecimals;
      if (token.text == u"0") counts.minDecimals = counts.maxDecimals;
    } else {
      ++counts.integerPlaces;
      // Once a '0' has been met, a later '#' before the point counts as a forced digit too.
      if (token.text == u"0" || counts.minInteger > 0) ++counts.minInteger;
    }
  }
  return counts;
}

QString Grouped(const QString& digits, QChar thousandsSeparator) {
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A separator goes where a multiple of three digits remains: 1234567 gets one before the 2 and
    // one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += thousandsSeparator;
    grouped += digits[i];
  }
  return grouped;
}

// The digits of a magnitude: integer part and decimals after rounding.
struct Digits {
  QString integer;
  QString decimals;
  QString exponent;  // with its sign, empty without an exponent
};

Digits ToDigits(double magnitude, const DigitCounts& counts) {
  Digits digits;
  int exponent = 0;
  if (counts.exponent && magnitude != 0) {
    // The exponent is chosen so that the mantissa fills all integer placeholders: 12340 in
    // "##0.0E+0" has three, so the exponent is 4 - 2 = 2 and the mantissa 123.4. Zero skips this,
    // having no logarithm, and keeps exponent 0.
    const int places = std::max(counts.integerPlaces, 1);
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (places - 1);
    magnitude /= std::pow(10.0, exponent);
    // Rounding may carry into one more integer digit.
    if (std::round(magnitude * std::pow(10.0, counts.maxDecimals)) >=
        std::pow(10.0, places + counts.maxDecimals)) {
      // For example 9.96 in "0.0E+00" would round to 10.0; it becomes 0.996 with exponent 1 and
      // shows as 1.0E+01.
      magnitude /= 10;
      ++exponent;
    }
  }
  const QString fixed = QString::number(magnitude, 'f', counts.maxDecimals);
  const qsizetype point = fixed.indexOf(u'.');
  digits.integer = point < 0 ? fixed : fixed.left(point);
  digits.decimals = point < 0 ? QString() : fixed.mid(point + 1);
  // Only decimals that stand for a '#' may go: 1.5 in "0.0##" is first 1.500 and then 1.5.
  while (digits.decimals.size() > counts.minDecimals && digits.decimals.endsWith(u'0'))
    digits.decimals.chop(1);
  // Without a '0' before the point a lone zero is dropped, so 0.5 in "#.##" starts with the
  // separator.
  if (digits.integer == u"0" && counts.minInteger == 0) digits.integer.clear();
  while (digits.integer.size() < counts.minInteger) digits.integer.prepend(u'0');
  if (counts.exponent) {
    QString number = QString::number(std::abs(exponent));
    while (number.size() < counts.exponentDigits) number.prepend(u'0');
    if (exponent < 0)
      number.prepend(u'-');
    else if (counts.alwaysSign)
      number.prepend(u'+');
    digits.exponent = number;
  }
  return digits;
}

QString Render(const Section& section, double magnitude, QChar decimalSeparator,
               QChar thousandsSeparator) {
  const DigitCounts counts = Count(section);
  const Digits digits = ToDigits(magnitude, counts);
  QString text;
  bool integerShown = false;
  bool decimalsShown = false;
  bool afterPoint = false;
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case Token::Literal:
        text += token.text;
        break;
      case Token::Point:
        afterPoint = true;
        // The separator goes away together with the decimals, so 2 in "0.##" is just 2.
        if (!digits.decimals.isEmpty()) text += decimalSeparator;
        break;
      case Token::Digit:
        // The first placeholder on each side of the point takes all the digits of that side and
        // the rest add nothing. A number longer than its placeholders is therefore shown whole,
        // and a literal between placeholders follows the digits: 1234 in "00-00" gives 1234-.
        if (!afterPoint && !integerShown) {
          text += section.grouping ? Grouped(digits.integer, thousandsSeparator) : digits.integer;
          integerShown = true;
        } else if (afterPoint && !decimalsShown) {
          text += digits.decimals;
          decimalsShown = true;
        }
        break;
      case Token::Exponent:
        text += u'E' + digits.exponent;
        break;
    }
  }
  return text;
}

bool ShowsOnlyZeros(const QString& text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
}

}  // namespace

QString FormatFloat(const QString& format, double value, QChar decimalSeparator,
                    QChar thousandsSeparator) {
  // The digit passes need a finite number; FloatToText has words for the others.
  if (!std::isfinite(value)) return FloatToText(value, decimalSeparator);
  const QStringList sections = SplitSections(format);
  const auto sectionText = [&](int index) {
    return index < sections.size() ? sections[index] : QString();
  };
  // A missing or empty section falls through to the first one.
  if (value == 0 && !sectionText(2).isEmpty())
    return Render(Parse(sectionText(2)), 0, decimalSeparator, thousandsSeparator);
  if (value < 0 && !sectionText(1).isEmpty())
    return Render(Parse(sectionText(1)), -value, decimalSeparator, thousandsSeparator);
  const QString text =
      Render(Parse(sections.front()), std::fabs(value), decimalSeparator, thousandsSeparator);
  // A negative value that rounds to nothing but zeros loses its sign: -0.001 in "0.00" is 0.00.
  return value < 0 && !ShowsOnlyZeros(text) ? u'-' + text : text;
}

QString FormatFloat(const QString& format, double value) {
  return FormatFloat(format, value, UserDecimalSeparator(), UserThousandsSeparator());
}
