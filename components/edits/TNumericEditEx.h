#pragma once

#include "LabelPlacement.h"
#include "MoveFocusMode.h"
#include "NumericRules.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

#include "TChildLabel.h"

// The numeric edit of the pages: it takes only the characters of a number,
// keeps a committed Value, applies limits and a rounding step when the typing
// is confirmed, asks the page through OnDataChange whether the new value may
// be taken, and carries a caption label beside it.
class TNumericEditEx : public QLineEdit {
  Q_OBJECT

 public:
  // The page may change newValue, or set abort to refuse it.
  using DataChangeHandler = std::function<void(TNumericEditEx* sender, double& newValue,
                                               double existingValue, bool& abort)>;

  explicit TNumericEditEx(QWidget* parent = nullptr);
  ~TNumericEditEx() override;

  TChildLabel* Label() const { return label_; }

  // The committed value. Reading it with Validation off first takes over
  // text typed and not yet confirmed.
  double GetDouble();
  // Shows x rounded to the step; no limits, no OnDataChange.
  void SetDouble(double x);
  int GetInt();
  void SetInt(int n);

  double Precision() const { return rules_.Precision; }
  void SetPrecision(double precision);
  // which 1: the maximum, any other: the minimum.
  double GetLimit(int which) const;
  // which 1 sets the maximum (the minimum when x lies below it), which 2 the
  // minimum (the maximum when x lies above it).
  void SetLimit(int which, double x);
  double MaxValue() const { return rules_.MaxValue; }
  double MinValue() const { return rules_.MinValue; }
  void SetMaxValue(double x) { SetLimit(1, x); }
  void SetMinValue(double x) { SetLimit(2, x); }
  bool DisableLimits() const { return rules_.DisableLimits; }
  void SetDisableLimits(bool disable) { rules_.DisableLimits = disable; }
  const NumericRules& Rules() const { return rules_; }

  bool Validation() const { return validation_; }
  void SetValidation(bool validation) { validation_ = validation; }
  TMoveFocusMode MoveFocusMode() const { return moveFocusMode_; }
  void SetMoveFocusMode(TMoveFocusMode mode) { moveFocusMode_ = mode; }
  QWidget* NextControl() const { return next_; }
  QWidget* PrevControl() const { return prev_; }
  void SetNextControl(QWidget* control) { next_ = control; }
  void SetPrevControl(QWidget* control) { prev_ = control; }
  bool VkRetPropagation() const { return vkRetPropagation_; }
  void SetVkRetPropagation(bool propagate) { vkRetPropagation_ = propagate; }
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  bool LabelPresent() const { return labelPresent_; }
  void SetLabelPresent(bool present);

  // The hint: with AutoHint on it shows the allowed range and cannot be set.
  bool AutoHint() const { return autoHint_; }
  void SetAutoHint(bool on);
  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool parentShowHint);

  void SetOnDataChange(DataChangeHandler handler) { onDataChange_ = std::move(handler); }

  // Takes the typed text over: parsed, clamped, rounded, offered to
  // OnDataChange; true when a value was taken.
  bool AcquireValue();
  // Shows Value again, all text selected.
  void RestoreValue();
  double LimitedValue(double x) const { return rules_.LimitedValue(x); }
  double RoundedValue(double x) const { return rules_.RoundedValue(x); }
  double RoundedUpValue(double x) const { return rules_.RoundedUpValue(x); }
  double RoundedDownValue(double x) const { return rules_.RoundedDownValue(x); }
  bool GetValueInLimits() const;
  double GetRangeValue() const;
  void FocusNextControl();
  void FocusPrevControl();
  // True when typed text has not yet been taken over.
  bool Modified() const { return modified_; }

  // Stored for the pages; no behaviour here.
  int DataCode = -1;
  int DataIndex = -1;
  int VisibilityLevel = 10;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool DoDataChange(double& newValue, double existingValue);
  void ShowValue();
  void RefreshHint();
  void ApplyToolTip();
  void MoveFocus(bool forward);
  // Up and Down: take the typing over when it is not confirmed by Return,
  // then move the focus.
  void StepFocus(bool forward);
  void FollowName(const QString& name);

  NumericRules rules_;
  double value_ = 0;
  bool modified_ = false;
  bool validation_ = true;
  bool autoSelect_ = true;
  bool vkRetPropagation_ = false;
  bool labelPresent_ = true;
  bool autoHint_ = false;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  QString hint_;
  QString name_;
  TAlignment alignment_ = taRightJustify;
  TMoveFocusMode moveFocusMode_ = mfTabOrder;
  QPointer<QWidget> next_;
  QPointer<QWidget> prev_;
  QPointer<TChildLabel> label_;
  DataChangeHandler onDataChange_;
};
