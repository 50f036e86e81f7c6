/*
 * Writes numbers and date-time serials as text by a pattern. Both ways first parse the pattern
 * into tokens and then walk these in order, so literals come out where they stand in the pattern.
 * A number pattern is first split at semicolons into up to three sections, and the sign of the
 * value picks one. No text results from an unclosed quote, a fourth section, a number that is not
 * finite or a serial that cannot be converted.
 */
#include "ValueFormat.h"

#include "date_time_serial.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <vector>

namespace {

bool IsQuote(QChar c) { return c == u'\'' || c == u'"'; }

// The end of the quoted text that starts at i (the index of the closing
// quote), or -1 when the quote is not closed.
int ClosingQuote(const QString& pattern, int i) { return int(pattern.indexOf(pattern[i], i + 1)); }

// ---- numbers

struct NumberToken {
  enum Kind { Literal, Digit, Point, Exponent } kind;
  QString text;       // Literal: the text; Exponent: "E" or "e"
  bool zero = false;  // Digit: "0" rather than "#"
  bool plus = false;  // Exponent: the sign is always written
  int expDigits = 0;  // Exponent: the least digits of the exponent
};

// One parsed section: the tokens in writing order, and the counts that shape the digits
// beforehand. "#,##0.0#" gives 4 whole places with a minimum of 1, 2 decimals with a minimum of 1,
// and thousands.
struct NumberPattern {
  std::vector<NumberToken> tokens;
  bool thousands = false;
  int intPlaces = 0;
  int intMinimum = 0;  // digits the whole part always shows
  int fracPlaces = 0;
  int fracMinimum = 0;  // decimals always shown
  bool exponent = false;
};

std::optional<std::vector<QString>> SplitSections(const QString& pattern) {
  std::vector<QString> sections(1);
  for (int i = 0; i < pattern.size(); ++i) {
    if (IsQuote(pattern[i])) {
      const int end = ClosingQuote(pattern, i);
      if (end < 0) return std::nullopt;
      // The quotes stay in the section, because ParseNumberPattern needs them to tell literal text
      // from placeholders; a semicolon between them does not split.
      sections.back() += pattern.mid(i, end - i + 1);
      i = end;
    } else if (pattern[i] == u';') {
      sections.emplace_back();
    } else {
      sections.back() += pattern[i];
    }
  }
  if (sections.size() > 3) return std::nullopt;
  return sections;
}

NumberPattern ParseNumberPattern(const QString& section) {
  NumberPattern p;
  bool afterPoint = false;
  int firstIntZero = -1;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (IsQuote(c)) {
      // Always found: SplitSections has already turned down patterns with an open quote.
      const int end = ClosingQuote(section, i);
      p.tokens.push_back({NumberToken::Literal, section.mid(i + 1, end - i - 1)});
      i = end;
    } else if ((c == u'0' || c == u'#') && !p.exponent) {
      p.tokens.push_back({NumberToken::Digit, {}, c == u'0'});
      if (afterPoint) {
        ++p.fracPlaces;
        // The last "0" decides, so a "#" before it counts as required too: ".0#0" always shows
        // three decimals.
        if (c == u'0') p.fracMinimum = p.fracPlaces;
      } else {
        if (c == u'0' && firstIntZero < 0) firstIntZero = p.intPlaces;
        ++p.intPlaces;
      }
    } else if (c == u'.' && !afterPoint && !p.exponent) {
      afterPoint = true;
      p.tokens.push_back({NumberToken::Point, {}});
    } else if (c == u',' && !afterPoint) {
      // A comma before the point switches grouping on wherever it stands and writes nothing
      // itself; after the point it is plain text.
      p.thousands = true;
    } else if ((c == u'E' || c == u'e') && !p.exponent && i + 2 < section.size() &&
               (section[i + 1] == u'+' || section[i + 1] == u'-') && section[i + 2] == u'0') {
      // Reached only for E, a sign and at least one zero, so any other "E" stays a literal. "E+00"
      // gives plus and two digits.
      NumberToken token{NumberToken::Exponent, QString(c), false, section[i + 1] == u'+'};
      i += 2;
      while (i < section.size() && section[i] == u'0') {
        ++token.expDigits;
        ++i;
      }
      // The loop stopped one past the last zero, and the for loop will step forward again.
      --i;
      p.exponent = true;
      p.tokens.push_back(token);
    } else {
      p.tokens.push_back({NumberToken::Literal, QString(c)});
    }
  }
  // All places from the first "0" on are required: "#0#0" has its first zero after one place, so 4
  // - 1 = 3 digits are always shown.
  p.intMinimum = firstIntZero < 0 ? 0 : p.intPlaces - firstIntZero;
  return p;
}

// magnitude (not negative) with the given decimals, "123.45": taken to the
// 15 significant digits a value is shown with, then rounded half up, so that
// 12.345 gives 12.35 as written, whatever its binary neighbour.
QString RoundedFixed(double magnitude, int decimals) {
  // 123.45 becomes "1.23450000000000e+02", that is the digits 12345 and ten zeros with the point
  // after the third.
  const QString scientific = QString::number(magnitude, 'e', 14);  // d.dddddddddddddde+XX
  QString digits = scientific.left(1) + scientific.mid(2, 14);
  int point = scientific.mid(scientific.indexOf(u'e') + 1).toInt() + 1;  // digits before it
  if (point < 1) {
    // Leading zeros for values below 1: 0.05 has its point at -1, so two zeros go in front and the
    // point moves to 1, giving "005..." for 0.05.
    digits.prepend(QString(1 - point, u'0'));
    point = 1;
  }
  const int kept = point + decimals;
  if (digits.size() < kept) digits += QString(kept - digits.size(), u'0');
  // The first digit cut off decides: 12.345 with 2 decimals keeps "1234", sees a 5 and becomes
  // 12.35.
  const bool roundUp = digits.size() > kept && digits[kept] >= u'5';
  digits.truncate(kept);
  if (roundUp) {
    int i = kept - 1;
    while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
    // All kept digits were nines, so the number grows by a place: 9.995 with 2 decimals turns
    // "999" into "1000" and gives 10.00.
    if (i < 0) {
      digits.prepend(u'1');
      ++point;
    } else {
      digits[i] = QChar(digits[i].unicode() + 1);
    }
  }
  return decimals > 0 ? digits.left(point) + u'.' + digits.mid(point) : digits;
}

QString GroupThousands(const QString& digits, QChar separator) {
  if (separator.isNull()) return digits;
  QString grouped;
  for (int i = 0; i < digits.size(); ++i) {
    // Counts from the right, so the digits must come without a sign: in "1234567" the separator
    // goes before index 1 and index 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

QString FormatSection(double value, bool writeMinus, const NumberPattern& p, QChar decimalSeparator,
                      QChar thousandsSeparator) {
  double magnitude = std::fabs(value);
  int exponent = 0;
  const int leading = std::max(p.intPlaces, 1);
  if (p.exponent && magnitude != 0) {
    // Leaves as many digits before the point as the pattern has whole places: 12345 becomes 1.2345
    // with exponent 4 for "0.00E+00", but 123.45 with exponent 2 for "000.0E+0". Zero has no
    // logarithm and keeps exponent 0.
    exponent = int(std::floor(std::log10(magnitude))) - (leading - 1);
    magnitude /= std::pow(10.0, exponent);
  }
  QString fixed = RoundedFixed(magnitude, p.fracPlaces);
  if (p.exponent && fixed.section(u'.', 0, 0).size() > leading) {
    // Rounding carried the mantissa into one more digit.
    ++exponent;
    // 9.996 with "0.00E+0" rounds to 10.00, one digit too many; dividing by ten gives 1.00 with
    // exponent 1.
    fixed = RoundedFixed(magnitude / 10, p.fracPlaces);
  }
  QString whole = fixed.section(u'.', 0, 0);
  // Written with all decimals first, then trailing zeros are dropped down to the minimum: 1.5 with
  // "0.0##" goes from "500" to "5".
  QString fraction = fixed.section(u'.', 1, 1);
  while (fraction.size() > p.fracMinimum && fraction.endsWith(u'0')) fraction.chop(1);
  // Tested on the rounded digits, before grouping adds other characters, so that -0.001 with
  // "0.00" shows 0.00 without a minus.
  const bool allZero = (whole + fraction).count(u'0') == (whole + fraction).size();
  // Without a required whole digit the zero goes: 0.5 with "#.##" is ".5", and 0 itself leaves no
  // digits at all.
  if (whole == u'0' && p.intMinimum == 0) whole.clear();
  while (whole.size() < p.intMinimum) whole.prepend(u'0');
  // Grouping follows the padding, so that 12 with "0,000" gives "0,012", and comes before the
  // minus, which would otherwise count as a digit.
  if (p.thousands) whole = GroupThousands(whole, thousandsSeparator);
  if (writeMinus && !allZero) whole.prepend(u'-');

  QString text;
  bool wholeWritten = false;
  int fracIndex = 0;
  bool afterPoint = false;
  for (const NumberToken& token : p.tokens) {
    switch (token.kind) {
      case NumberToken::Literal:
        text += token.text;
        break;
      case NumberToken::Digit:
        if (afterPoint) {
          if (fracIndex < fraction.size()) text += fraction[fracIndex];
          ++fracIndex;
        } else if (!wholeWritten) {
          // The first whole placeholder writes the entire whole part and the others nothing, so no
          // digit is lost when the number is longer than the pattern; 12 with "0-0" gives "12-".
          text += whole;
          wholeWritten = true;
        }
        break;
      case NumberToken::Point:
        // A pattern such as ".00" has no whole placeholder, so the point writes the whole part:
        // 12.5 gives "12.50".
        if (!wholeWritten) text += whole;
        wholeWritten = true;
        afterPoint = true;
        // No separator without decimals after it: 5 with "0.##" is "5".
        if (!fraction.isEmpty()) text += decimalSeparator;
        break;
      case NumberToken::Exponent: {
        if (!wholeWritten) text += whole;
        wholeWritten = true;
        text += token.text;
        if (exponent < 0)
          text += u'-';
        else if (token.plus)
          text += u'+';
        // Padding only fills up, so an exponent longer than the pattern is written in full.
        text += QString::number(std::abs(exponent)).rightJustified(token.expDigits, u'0');
        break;
      }
    }
  }
  return text;
}

// ---- date-times

struct TimeToken {
  enum Kind {
    Literal,
    Year2,
    Year4,
    Month,
    Month2,
    MonthShort,
    MonthLong,
    Day,
    Day2,
    DayShort,
    DayLong,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Milli,
    Milli3,
    AmPm
  } kind;
  QString text;  // Literal: the text; AmPm: the pattern, such as "am/pm"
};

int RunLength(const QString& pattern, int i) {
  const QChar letter = pattern[i].toLower();
  int n = 1;
  while (i + n < pattern.size() && pattern[i + n].toLower() == letter) ++n;
  return n;
}

std::optional<std::vector<TimeToken>> ParseTimePattern(const QString& pattern) {
  std::vector<TimeToken> tokens;
  bool afterHour = false;
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    const QChar lower = c.toLower();
    if (IsQuote(c)) {
      const int end = ClosingQuote(pattern, i);
      if (end < 0) return std::nullopt;
      tokens.push_back({TimeToken::Literal, pattern.mid(i + 1, end - i - 1)});
      i = end + 1;
      continue;
    }
    if (lower == u'a') {
      bool matched = false;
      for (const QString& form : {QStringLiteral("am/pm"), QStringLiteral("a/p")})
        if (!matched && pattern.mid(i, form.size()).compare(form, Qt::CaseInsensitive) == 0) {
          tokens.push_back({TimeToken::AmPm, pattern.mid(i, form.size())});
          // The token keeps the pattern's own spelling, so "AM/PM" writes capitals. An "a" that
          // starts neither form falls through to a literal.
          i += int(form.size());
          matched = true;
        }
      if (matched) continue;
    }
    const int n = RunLength(pattern, i);
    TimeToken::Kind kind = TimeToken::Literal;
    if (lower == u'y') kind = n <= 2 ? TimeToken::Year2 : TimeToken::Year4;
    if (lower == u'm') {
      // Three or more letters are a month name even after an hour; one or two are minutes only
      // when afterHour is set.
      if (n >= 3)
        kind = n == 3 ? TimeToken::MonthShort : TimeToken::MonthLong;
      else if (afterHour)
        kind = n == 1 ? TimeToken::Minute : TimeToken::Minute2;
      else
        kind = n == 1 ? TimeToken::Month : TimeToken::Month2;
    }
    if (lower == u'd')
      kind = n == 1   ? TimeToken::Day
             : n == 2 ? TimeToken::Day2
             : n == 3 ? TimeToken::DayShort
                      : TimeToken::DayLong;
    if (lower == u'h') kind = n == 1 ? TimeToken::Hour : TimeToken::Hour2;
    if (lower == u'n') kind = n == 1 ? TimeToken::Minute : TimeToken::Minute2;
    if (lower == u's') kind = n == 1 ? TimeToken::Second : TimeToken::Second2;
    if (lower == u'z') kind = n == 1 ? TimeToken::Milli : TimeToken::Milli3;
    if (kind == TimeToken::Literal) {
      tokens.push_back({TimeToken::Literal, QString(c)});
      ++i;
      continue;
    }
    // Literals and am/pm leave the flag alone, so the colon in "hh:mm" does not break the link to
    // the hour. Any other code clears it: in "hh:mm dd.mm" the second "mm" is the month.
    afterHour = kind == TimeToken::Hour || kind == TimeToken::Hour2;
    tokens.push_back({kind, {}});
    i += n;
  }
  return tokens;
}

QString Padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

std::optional<QString> FormatNumber(double value, const QString& pattern, QChar decimalSeparator,
                                    QChar thousandsSeparator) {
  if (!std::isfinite(value)) return std::nullopt;
  const std::optional<std::vector<QString>> sections = SplitSections(pattern);
  if (!sections) return std::nullopt;
  // An empty section counts as absent, so "0.0;;" uses its first section for all values.
  const auto has = [&sections](std::size_t i) {
    return sections->size() > i && !(*sections)[i].isEmpty();
  };
  // The negative section brings its own sign, so no minus is added: -2 with "0.0;(0.0)" gives
  // "(2.0)". The choice goes by the value before rounding.
  if (value < 0 && has(1))
    return FormatSection(value, false, ParseNumberPattern((*sections)[1]), decimalSeparator,
                         thousandsSeparator);
  if (value == 0 && has(2))
    return FormatSection(value, false, ParseNumberPattern((*sections)[2]), decimalSeparator,
                         thousandsSeparator);
  return FormatSection(value, value < 0, ParseNumberPattern((*sections)[0]), decimalSeparator,
                       thousandsSeparator);
}

std::optional<QString> FormatDayTime(double serial, const QString& pattern) {
  const std::optional<TDateAndTime> moment = FromDateTimeSerial(serial);
  if (!moment) return std::nullopt;
  const std::optional<std::vector<TimeToken>> tokens = ParseTimePattern(pattern);
  if (!tokens) return std::nullopt;

  const QDate& date = moment->Date;
  const qint64 milliseconds = moment->MillisecondsOfDay;
  // Each part is cut off, not rounded: 45,296,789 milliseconds are 12:34:56.789.
  const int hour = int(milliseconds / 3'600'000);
  const int minute = int(milliseconds / 60'000 % 60);
  const int second = int(milliseconds / 1000 % 60);
  const int milli = int(milliseconds % 1000);
  bool twelveHours = false;
  // Looked up before writing, because am/pm usually follows the hour it changes. Hour 0 is then
  // shown as 12 and hour 13 as 1.
  for (const TimeToken& token : *tokens) twelveHours = twelveHours || token.kind == TimeToken::AmPm;
  const int shownHour = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
  const QLocale locale;

  QString text;
  for (const TimeToken& token : *tokens) {
    switch (token.kind) {
      case TimeToken::Literal:
        text += token.text;
        break;
      case TimeToken::Year2:
        text += Padded(date.year() % 100, 2);
        break;
      case TimeToken::Year4:
        text += Padded(date.year(), 4);
        break;
      case TimeToken::Month:
        text += QString::number(date.month());
        break;
      case TimeToken::Month2:
        text += Padded(date.month(), 2);
        break;
      case TimeToken::MonthShort:
        text += locale.monthName(date.month(), QLocale::ShortFormat);
        break;
      case TimeToken::MonthLong:
        text += locale.monthName(date.month(), QLocale::LongFormat);
        break;
      case TimeToken::Day:
        text += QString::number(date.day());
        break;
      case TimeToken::Day2:
        text += Padded(date.day(), 2);
        break;
      case TimeToken::DayShort:
        text += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        break;
      case TimeToken::DayLong:
        text += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        break;
      case TimeToken::Hour:
        text += QString::number(shownHour);
        break;
      case TimeToken::Hour2:
        text += Padded(shownHour, 2);
        break;
      case TimeToken::Minute:
        text += QString::number(minute);
        break;
      case TimeToken::Minute2:
        text += Padded(minute, 2);
        break;
      case TimeToken::Second:
        text += QString::number(second);
        break;
      case TimeToken::Second2:
        text += Padded(second, 2);
        break;
      case TimeToken::Milli:
        text += QString::number(milli);
        break;
      case TimeToken::Milli3:
        text += Padded(milli, 3);
        break;
      case TimeToken::AmPm: {
        // "a/p" has three characters, "am/pm" five; the halves on either side of the slash are
        // taken as spelled in the pattern.
        const bool shortForm = token.text.size() == 3;
        const QString am = token.text.left(shortForm ? 1 : 2);
        const QString pm = token.text.mid(shortForm ? 2 : 3);
        text += hour < 12 ? am : pm;
        break;
      }
    }
  }
  return text;
}
