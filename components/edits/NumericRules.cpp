/*
 * Holds the arithmetic and typing rules of a numeric edit, with no state beyond the four public
 * settings. Values are clamped or moved to a multiple of the step, while FilterCharacter judges
 * each key before it enters the text. A step of 0 turns rounding off throughout.
 */
#include "NumericRules.h"

#include "NumberText.h"

#include <cmath>

bool NumericRules::LimitsInForce() const {
  return !DisableLimits && (MinValue != 0 || MaxValue != 0);
}

double NumericRules::LimitedValue(double x) const {
  if (!LimitsInForce()) return x;
  if (x > MaxValue) return MaxValue;
  if (x < MinValue) return MinValue;
  return x;
}

double NumericRules::RoundedUpValue(double x) const {
  // With a step of 0.5, 1.2 gives 2.4, raised to 3, and so 1.5.
  return Precision == 0 ? x : std::ceil(x / Precision) * Precision;
}

double NumericRules::RoundedDownValue(double x) const {
  return Precision == 0 ? x : std::floor(x / Precision) * Precision;
}

double NumericRules::RoundedValue(double x) const {
  if (Precision == 0) return x;
  const double up = RoundedUpValue(x);
  const double down = RoundedDownValue(x);
  if (LimitsInForce()) {
    // A neighbour outside the limits loses even when it is nearer. With limits 1 to 10 and step 4,
    // 1.5 lies between 0 and 4 and becomes 4.
    if (down < MinValue) return up;
    if (up > MaxValue) return down;
  }
  // The strict comparison sends a tie up, towards positive infinity: with step 1, -2.5 becomes -2.
  return x - down < up - x ? down : up;
}

double NumericRules::NearestMultiple(double x) const {
  if (Precision == 0) return x;
  const double up = RoundedUpValue(x);
  const double down = RoundedDownValue(x);
  return x - down < up - x ? down : up;
}

bool NumericRules::InLimits(double x) const {
  return !LimitsInForce() || (MinValue <= x && x <= MaxValue);
}

QString NumericRules::RangeHint(QChar decimalSeparator) const {
  if (MinValue == 0 && MaxValue == 0) return {};
  // Both ends are rounded inwards, so the hint names multiples that can be reached: limits 1 to 10
  // with step 4 show 4 and 8.
  return u'{' + FloatToText(RoundedUpValue(MinValue), decimalSeparator) +
         QStringLiteral(" \u00F7 ") + FloatToText(RoundedDownValue(MaxValue), decimalSeparator) +
         u'}';
}

QChar NumericRules::FilterCharacter(QChar typed, const QString& text, int selectionStart,
                                    const QString& selectedText, QChar decimalSeparator,
                                    QChar thousandsSeparator) const {
  if ((typed >= u'0' && typed <= u'9') || typed == u'\b') return typed;
  // Must precede the separator test, so that the replaced character is checked like a typed one.
  if (!thousandsSeparator.isNull() && typed == thousandsSeparator) typed = decimalSeparator;
  if (typed == decimalSeparator) {
    // The step's own text decides: 0.5 contains a separator and allows decimals, 5 does not.
    const bool decimalsAllowed =
        Precision == 0 || FloatToText(Precision, decimalSeparator).contains(decimalSeparator);
    // Selected text is about to be overwritten, so a separator inside it does not count.
    const bool noOtherSeparator =
        !text.contains(decimalSeparator) || selectedText.contains(decimalSeparator);
    return decimalsAllowed && noOtherSeparator ? typed : QChar();
  }
  if (typed == u'-') {
    const bool negativeAllowed = !LimitsInForce() || MinValue < 0;
    const bool noOtherMinus = !text.contains(u'-') || selectedText.contains(u'-');
    return selectionStart == 0 && negativeAllowed && noOtherMinus ? typed : QChar();
  }
  return {};
}
