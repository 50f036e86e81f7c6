#pragma once

#include <QChar>
#include <QString>

// The rules of a number typed into an edit: limits, a rounding step, and
// which typed characters a number may take. Kept apart from any widget.
class NumericRules {
 public:
  double Precision = 0;  // rounding step; 0 = no rounding
  double MinValue = 0;
  double MaxValue = 0;
  bool DisableLimits = false;

  // The limits apply when they are not switched off and at least one of them
  // is not 0; a limit of 0 then counts as a real bound.
  bool LimitsInForce() const;
  // x clamped to the limits when they are in force.
  double LimitedValue(double x) const;
  // The nearest multiple of the step, preferring one inside the limits (a tie
  // goes up); x when the step is 0.
  double RoundedValue(double x) const;
  // The nearest multiple of the step, a tie going up, limits ignored.
  double NearestMultiple(double x) const;
  // The multiple of the step at or above / at or below x; x when the step is 0.
  double RoundedUpValue(double x) const;
  double RoundedDownValue(double x) const;
  // True when the limits do not apply or x lies within them.
  bool InLimits(double x) const;

  // The allowed range as a hint, such as "{1 ÷ 1000}"; empty when both
  // limits are 0.
  QString RangeHint(QChar decimalSeparator) const;

  // Whether a typed character may enter the text, and as which character:
  // digits and Backspace always; the thousands separator becomes the decimal
  // separator, which is taken when the step allows decimals and the text has
  // none outside the selection; "-" only at the start, when negative values
  // are allowed and the text has none outside the selection. Anything else
  // is refused (null character).
  QChar FilterCharacter(QChar typed, const QString& text, int selectionStart,
                        const QString& selectedText, QChar decimalSeparator,
                        QChar thousandsSeparator) const;
};
