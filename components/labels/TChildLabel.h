#pragma once

#include "LabelPlacement.h"

#include <QLabel>
#include <QPointer>

// The caption label of a control. It is a sibling of its control, not a
// child, so that it may lie outside the control's bounds; it places itself
// beside the control and follows it when the control moves, resizes, shows,
// hides, is enabled or disabled, or changes parent. A click gives the control
// the focus. Whoever creates the label deletes it with its control.
class TChildLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TChildLabel(QWidget* owner);

  TLabelPosition LabelPosition() const { return position_; }
  void SetLabelPosition(TLabelPosition position);
  int LabelSpacing() const { return spacing_; }
  void SetLabelSpacing(int spacing);
  TAlignment Alignment() const { return alignment_; }
  void SetLabelAlignment(TAlignment alignment);

  // The caption; with automatic size on, the label fits it and places itself
  // again at once.
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  // Bounds: setting one keeps the others.
  int GetLeft() const { return x(); }
  int GetTop() const { return y(); }
  int GetWidth() const { return width(); }
  int GetHeight() const { return height(); }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);

  // Fits the caption (with automatic size) and places the label beside its
  // control; nothing without a control.
  void Update();

  QWidget* FocusControl() const { return owner_; }

 signals:
  void Clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Place();
  void FollowParent();
  void FollowVisibility();

  QPointer<QWidget> owner_;
  TLabelPosition position_ = lpLeft;
  int spacing_ = 80;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool pressed_ = false;
};
