#pragma once

#include "FocusChain.h"
#include "NumericRules.h"

#include <QLineEdit>
#include <QPointer>

// The older numeric entry field: the text is the value, read through
// GetDouble with limits and step applied; Esc and leaving restore the last
// value; Return, Up and Down follow a chain of controls.
class TNumericEdit : public QLineEdit, public FocusChainLink {
  Q_OBJECT

 public:
  explicit TNumericEdit(QWidget* parent = nullptr);

  // The text as a number, clamped to the limits and rounded to the step; the
  // last value when the text is not a number.
  double GetDouble() const;
  // Shows x rounded to the step, or the limit on x's side when x lies
  // outside the limits; x (or that limit) becomes the last value.
  void SetDouble(double x);
  // The text as a whole number; when both limits are set and the number lies
  // outside them, the edit shows that limit and returns it.
  int GetInt();
  void SetInt(int n);

  double Precision() const { return rules_.Precision; }
  void SetPrecision(double precision) { rules_.Precision = precision; }
  double GetLimit(int which) const;
  // which 1 sets the maximum when x is not below the minimum, which 2 the
  // minimum when x is not above the maximum; otherwise nothing changes.
  void SetLimit(int which, double x);
  bool DisableLimit() const { return rules_.DisableLimits; }
  void SetDisableLimit(bool disable) { rules_.DisableLimits = disable; }
  bool Validation() const { return validation_; }
  void SetValidation(bool validation) { validation_ = validation; }
  double LastValue() const { return lastValue_; }

  QWidget* NextControl() const override { return next_; }
  QWidget* PrevControl() const override { return prev_; }
  void SetNextControl(QWidget* control) { next_ = control; }
  void SetPrevControl(QWidget* control) { prev_ = control; }
  // The first control along the chain that can take the focus, or none.
  QWidget* GetNextControl() const;
  QWidget* GetPrevControl() const;

  // Stored for the pages; no behaviour here.
  int DataCode = -1;
  int DataIndex = -1;
  int VisibilityLevel = 90;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Show(double x);
  static void FocusOrNothing(QWidget* target);

  NumericRules rules_;
  double lastValue_ = 0;
  bool validation_ = true;
  QPointer<QWidget> next_;
  QPointer<QWidget> prev_;
};
