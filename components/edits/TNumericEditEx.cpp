/*
 * A line edit that keeps a committed number, value_, apart from the text being typed. Typing
 * raises modified_; AcquireValue parses the text, clamps and rounds it and offers it to the
 * handler, and then either ShowValue writes the new number back or RestoreValue puts the old one
 * back. Return takes the text over in either mode, while reading the value, the Up and Down keys
 * and loss of focus do so only with validation_ off.
 */
#include "TNumericEditEx.h"

#include "FocusChain.h"
#include "NumberText.h"
#include "TypedKey.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <climits>
#include <cmath>

namespace {

bool IsReturn(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

TNumericEditEx::TNumericEditEx(QWidget* parent) : QLineEdit(parent) {
  label_ = new TChildLabel(this);
  setText(QStringLiteral("0"));
  setAlignment(ToQtAlignment(alignment_));
  resize(64, sizeHint().height());
  // Every change the user makes to the text (Delete, a paste from the menu)
  // leaves it to be taken over or restored, not only typed characters.
  connect(this, &QLineEdit::textEdited, this, [this] { modified_ = true; });
  connect(this, &QObject::objectNameChanged, this, &TNumericEditEx::FollowName);
}

// label_ is a QPointer, so it is null when the label has already been destroyed, and the delete
// then does nothing.
TNumericEditEx::~TNumericEditEx() { delete label_; }

void TNumericEditEx::FollowName(const QString& name) {
  // The caption follows the name only while it still equals the previous name, ignoring case. With
  // name_ "depth", a caption "Depth" is replaced on renaming, but "Depth, m" stays. name_ must be
  // updated after this comparison.
  if (label_ && label_->Caption().compare(name_, Qt::CaseInsensitive) == 0)
    label_->SetCaption(name);
  name_ = name;
}

double TNumericEditEx::GetDouble() {
  // With validation_ off a read can therefore call the page's handler and rewrite the text. With
  // it on, pending typing is ignored and the last committed number is returned.
  if (!validation_ && modified_) AcquireValue();
  return value_;
}

void TNumericEditEx::SetDouble(double x) {
  value_ = RoundedValue(x);
  ShowValue();
}

int TNumericEditEx::GetInt() {
  const double rounded = std::round(GetDouble());
  // Clamped before the cast, because converting a double outside the range of int is undefined.
  // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
  if (rounded >= double(INT_MAX)) return INT_MAX;
  if (rounded <= double(INT_MIN)) return INT_MIN;
  return int(rounded);
}

void TNumericEditEx::SetInt(int n) {
  value_ = n;
  ShowValue();
}

void TNumericEditEx::ShowValue() {
  // setText does not emit textEdited, so showing a value never counts as typing. Text still
  // pending is overwritten, which is why the flag is cleared here.
  setText(FloatToText(value_, UserDecimalSeparator()));
  modified_ = false;
}

void TNumericEditEx::SetPrecision(double precision) {
  rules_.Precision = precision;
  // Rounds the committed value to the new step; typing not yet taken over is lost.
  SetDouble(value_);
  RefreshHint();
}

double TNumericEditEx::GetLimit(int which) const {
  return which == 1 ? rules_.MaxValue : rules_.MinValue;
}

void TNumericEditEx::SetLimit(int which, double x) {
  // The conditional picks which limit receives x, so the two never cross. With limits 0 and 10, a
  // maximum of -5 becomes the minimum and the range is -5 to 10. value_ itself is not clamped
  // again.
  if (which == 1) (x < rules_.MinValue ? rules_.MinValue : rules_.MaxValue) = x;
  if (which == 2) (x > rules_.MaxValue ? rules_.MaxValue : rules_.MinValue) = x;
  RefreshHint();
}

void TNumericEditEx::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  setAlignment(ToQtAlignment(alignment));
}

void TNumericEditEx::SetLabelPresent(bool present) {
  labelPresent_ = present;
  if (!label_) return;
  // The label object stays; an empty caption stands for its absence. Turning it on again fills in
  // the object name only if no caption is there.
  if (!present)
    label_->SetCaption({});
  else if (label_->Caption().isEmpty())
    label_->SetCaption(objectName());
}

void TNumericEditEx::SetAutoHint(bool on) {
  autoHint_ = on;
  if (on) {
    RefreshHint();
    return;
  }
  // The range it showed goes with it.
  hint_.clear();
  showHint_ = false;
  ApplyToolTip();
}

void TNumericEditEx::RefreshHint() {
  if (!autoHint_) return;
  hint_ = rules_.RangeHint(UserDecimalSeparator());
  showHint_ = !hint_.isEmpty();
  if (showHint_) parentShowHint_ = false;
  ApplyToolTip();
}

void TNumericEditEx::SetHint(const QString& hint) {
  if (autoHint_) return;
  hint_ = hint;
  ApplyToolTip();
}

void TNumericEditEx::SetShowHint(bool show) {
  if (autoHint_) return;
  showHint_ = show;
  ApplyToolTip();
}

void TNumericEditEx::SetParentShowHint(bool parentShowHint) {
  if (autoHint_) return;
  parentShowHint_ = parentShowHint;
}

void TNumericEditEx::ApplyToolTip() { setToolTip(showHint_ ? hint_ : QString()); }

bool TNumericEditEx::DoDataChange(double& newValue, double existingValue) {
  bool abort = false;
  // newValue is passed by reference, so the handler may replace it. With no handler set, the value
  // is accepted.
  if (onDataChange_) onDataChange_(this, newValue, existingValue, abort);
  return !abort;
}

bool TNumericEditEx::AcquireValue() {
  const std::optional<double> parsed = TextToFloat(text(), UserDecimalSeparator());
  if (!parsed) {
    RestoreValue();
    return false;
  }
  // The handler sees the number already clamped and rounded, beside value_, which is still the old
  // one, so a refusal needs nothing undone but the text.
  double v = RoundedValue(LimitedValue(*parsed));
  if (!DoDataChange(v, value_)) {
    RestoreValue();
    return false;
  }
  // The page's answer stands as given, even outside the limits.
  value_ = v;
  ShowValue();
  if (autoSelect_) selectAll();
  return true;
}

void TNumericEditEx::RestoreValue() {
  ShowValue();
  selectAll();
}

bool TNumericEditEx::GetValueInLimits() const {
  // Two limits of 0 count as no limits at all. The test looks at value_, not at text still being
  // typed.
  return (rules_.MinValue == 0 && rules_.MaxValue == 0) || rules_.InLimits(value_);
}

double TNumericEditEx::GetRangeValue() const { return RoundedValue(LimitedValue(value_)); }

void TNumericEditEx::MoveFocus(bool forward) {
  QWidget* named = forward ? next_ : prev_;
  // next_ and prev_ become null when their widget is destroyed. Named is followed without a null
  // check, so FocusStepFor may return it only for an existing widget.
  switch (FocusStepFor(moveFocusMode_, named)) {
    case TFocusStep::Stay:
      return;
    case TFocusStep::Named:
      named->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    case TFocusStep::TabOrder:
      focusNextPrevChild(forward);
      return;
  }
}

void TNumericEditEx::FocusNextControl() { MoveFocus(true); }
void TNumericEditEx::FocusPrevControl() { MoveFocus(false); }

void TNumericEditEx::StepFocus(bool forward) {
  // A refused value keeps the focus here, unlike in focusOutEvent. With validation_ on, the typing
  // is left for focusOutEvent to deal with.
  if (!validation_ && modified_ && !AcquireValue()) return;
  MoveFocus(forward);
}

void TNumericEditEx::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      RestoreValue();
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Without focus moving, the arrow goes on to the base class below like other keys that type
      // nothing.
      if (moveFocusMode_ == mfNone) break;
      StepFocus(event->key() == Qt::Key_Down);
      event->accept();
      return;
    default:
      break;
  }
  if (IsReturn(event)) {
    const bool taken = AcquireValue();
    // With propagation on, the base class gets the key whether or not the value was taken, and the
    // focus is not moved from here.
    if (vkRetPropagation_) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    event->accept();
    if (taken) FocusNextControl();
    return;
  }
  const QChar typed = TypedCharacter(event);
  if (typed.isNull()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Accepted even when the rules refuse the character, so a refused key does not travel on to the
  // parent widget.
  event->accept();
  if (TypeNumericCharacter(*this, rules_, typed)) modified_ = true;
}

void TNumericEditEx::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (autoSelect_ && MovesBetweenControls(event)) selectAll();
}

void TNumericEditEx::focusOutEvent(QFocusEvent* event) {
  // With validation_ on, leaving the edit drops unconfirmed typing; with it off, leaving confirms
  // it.
  if (modified_ && MovesBetweenControls(event)) {
    // A refused value is restored and the focus still leaves.
    if (validation_)
      RestoreValue();
    else
      AcquireValue();
  }
  QLineEdit::focusOutEvent(event);
}
