/*
 * Implements the edit around two pieces of state, the text and lastValue_, which Show sets
 * together. Typing changes the text alone; Return commits it, while Escape goes back to
 * lastValue_. Gaining focus takes over a readable text, and losing it either restores or commits,
 * depending on validation_. Characters pass through the rules before they reach the text.
 */
#include "TNumericEdit.h"

#include "NumberText.h"
#include "TypedKey.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <climits>
#include <cmath>

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent) { setText(QStringLiteral("0")); }

void TNumericEdit::Show(double x) {
  lastValue_ = x;
  setText(FloatToText(x, UserDecimalSeparator()));
}

double TNumericEdit::GetDouble() const {
  const std::optional<double> parsed = TextToFloat(text(), UserDecimalSeparator());
  if (!parsed) return lastValue_;
  return rules_.NearestMultiple(rules_.LimitedValue(*parsed));
}

void TNumericEdit::SetDouble(double x) {
  // Outside the limits the bare limit is shown, without rounding it to the step.
  if (!rules_.InLimits(x))
    Show(rules_.LimitedValue(x));
  else
    Show(rules_.NearestMultiple(x));
}

int TNumericEdit::GetInt() {
  bool ok = false;
  int n = text().trimmed().toInt(&ok);
  // Text such as "12.5" is no whole number, so the last value is used instead, cut toward zero and
  // held to the int range before the cast.
  if (!ok) {
    const double truncated = std::trunc(lastValue_);
    n = truncated >= double(INT_MAX)   ? INT_MAX
        : truncated <= double(INT_MIN) ? INT_MIN
                                       : int(truncated);
  }
  // Stricter than LimitsInForce: a limit of 0 counts as not set, so 0 to 100 does not clamp here.
  const bool bothLimitsSet = !rules_.DisableLimits && rules_.MinValue != 0 && rules_.MaxValue != 0;
  if (bothLimitsSet && (n > rules_.MaxValue || n < rules_.MinValue)) {
    const int limit = int(n > rules_.MaxValue ? rules_.MaxValue : rules_.MinValue);
    SetInt(limit);
    return limit;
  }
  return n;
}

void TNumericEdit::SetInt(int n) {
  if (!rules_.InLimits(n))
    SetDouble(n);
  else
    Show(n);
}

double TNumericEdit::GetLimit(int which) const {
  return which == 1 ? rules_.MaxValue : rules_.MinValue;
}

void TNumericEdit::SetLimit(int which, double x) {
  // Each limit is checked against the other's current value, so the order of calls matters.
  // Starting from 0 and 0, a range of 5 to 10 needs the maximum first, as a minimum of 5 would be
  // refused.
  if (which == 1 && x >= rules_.MinValue) rules_.MaxValue = x;
  if (which == 2 && x <= rules_.MaxValue) rules_.MinValue = x;
}

// next_ is a QPointer and turns null when its control is destroyed, so the chain then starts from
// nothing.
QWidget* TNumericEdit::GetNextControl() const {
  return FindFocusTarget(next_, ChainDirection::Next);
}

QWidget* TNumericEdit::GetPrevControl() const {
  return FindFocusTarget(prev_, ChainDirection::Prev);
}

void TNumericEdit::FocusOrNothing(QWidget* target) {
  if (target) target->setFocus(Qt::TabFocusReason);
}

void TNumericEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      SetDouble(lastValue_);
      selectAll();
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Up:
      FocusOrNothing(GetPrevControl());
      event->accept();
      return;
    case Qt::Key_Down:
      FocusOrNothing(GetNextControl());
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Must come before the focus moves: it makes the typed number the last value, which
      // focusOutEvent would otherwise overwrite with the older one when validation_ is set.
      Show(GetDouble());
      QLineEdit::keyPressEvent(event);
      if (QWidget* next = GetNextControl())
        next->setFocus(Qt::TabFocusReason);
      else
        selectAll();
      return;
    }
    default:
      break;
  }
  const QChar typed = TypedCharacter(event);
  if (typed.isNull()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Accepted even if the rules refuse the character, so that it does not travel on to the parent
  // widget.
  event->accept();
  TypeNumericCharacter(*this, rules_, typed);
}

void TNumericEdit::focusInEvent(QFocusEvent* event) {
  if (MovesBetweenControls(event)) {
    // Text put in by setText since the last Show becomes the value to return to, before it is
    // clamped and rounded.
    if (const std::optional<double> parsed = TextToFloat(text(), UserDecimalSeparator()))
      lastValue_ = *parsed;
    SetDouble(lastValue_);
  }
  QLineEdit::focusInEvent(event);
}

void TNumericEdit::focusOutEvent(QFocusEvent* event) {
  if (MovesBetweenControls(event)) {
    // With validation_ set, typed text not committed by Return is discarded; without it, leaving
    // commits the text.
    if (validation_)
      SetDouble(lastValue_);
    else
      Show(GetDouble());
  }
  QLineEdit::focusOutEvent(event);
}
