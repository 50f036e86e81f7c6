// TKryLabeledEdit: a numeric entry field with a caption label, limits, a
// rounding step and a key filter, that Return, Up and Down move on from, and
// that the user can move and resize with the mouse (a 10-pixel grid for
// moves) until LockControl is set.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include <optional>

#include "NumericRules.h"
#include "TChildLabel.h"
#include "legacy/resize_zones.h"

namespace reefdesk {

class TKryLabeledEdit : public QLineEdit {
 public:
  explicit TKryLabeledEdit(QWidget* parent = nullptr);
  ~TKryLabeledEdit() override;

  TChildLabel* EditLabel() const { return FLabel; }

  double GetPrecision() const { return FRules.Precision; }
  void SetPrecision(double precision) { FRules.Precision = precision; }
  // which 1: MaxValue, any other: MinValue.
  double GetLimit(int which) const;
  // which 1 sets MaxValue when x is not below MinValue, which 2 MinValue when
  // x is not above MaxValue.
  void SetLimit(int which, double x);
  bool Validation = true;
  double LastValue() const { return FLastValue; }

  // Outside the limits (when one is set) the text and LastValue become the
  // limit on x's side; otherwise x rounded to the step.
  void SetDouble(double x);
  // The text as a number (LastValue when it is none): above MaxValue the
  // maximum when a limit is set, below a MinValue that is not 0 the minimum,
  // then rounded to the step. The text stays as it is.
  double GetDouble() const;
  void SetInt(int n);
  // The text as a whole number; a number outside both limits shows that
  // limit, and with a step the text shows the number cut to the step. The
  // number read is returned.
  int GetInt();

  int ResizingBorder() const { return FResizingBorder; }
  // Negative ignored; taken below the smaller of the width and height.
  void SetResizingDistance(int border);
  TResizingMode ResizingMode = TResizingKind::raHorizontal | TResizingKind::raMove;
  bool LockControl() const { return FLockControl; }
  void SetLockControl(bool lock);
  bool Dragging() const { return FDragging; }
  TResizeZone Zone() const { return FZone; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // Shows a value and takes it as the last accepted one.
  void Show(const QString& text, double value);
  // The limit on x's side when a limit is set and x lies beyond it.
  std::optional<double> LimitBeyond(double x) const;
  bool TakesCharacter(QChar typed) const;
  void HoverZone(QPoint position);
  void Drag(QPoint position);

  NumericRules FRules;
  double FLastValue = 0;
  QPointer<TChildLabel> FLabel;
  int FResizingBorder = 8;
  bool FLockControl = false;
  bool FDragging = false;
  TResizeZone FZone = rzNone;
  QPoint FReference;
};

}  // namespace reefdesk
