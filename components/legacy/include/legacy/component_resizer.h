// TResizer: lets the user move and resize one control with the mouse at run
// time, on a grid. It watches the control's mouse events; while it is locked
// (as it starts) every event reaches the control unchanged, while unlocked it
// takes the left button and the moves for itself. Around a drag on a grip the
// control receives WM_STARTRESIZING and WM_ENDRESIZING, so that it can keep
// what a resize must not lose. Qt's implicit grab of the pressed widget keeps
// the mouse with the control for the length of a drag.
//
// TComponentResizer is the same, attached to any control after construction.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "legacy/resize_zones.h"

class QMouseEvent;

namespace reefdesk {

class TResizer : public QObject {
 public:
  // (Sender, Left, Top): may change the new position.
  using TMoveEvent = std::function<void(TResizer&, int&, int&)>;
  // (Sender, horizontal change, vertical change) before the grid applies.
  using TResizeEvent = std::function<void(TResizer&, int, int)>;

  // A control handled from the start (none: attach one later).
  TResizer(QObject* owner, QWidget* control);
  ~TResizer() override;

  QWidget* Component() const { return FControl; }

  int ResizingBorder() const { return FResizingBorder; }
  // Negative ignored; taken without a control or below the smaller of its
  // width and height.
  void SetResizingDistance(int border);
  TResizingMode ResizingMode() const { return FResizingMode; }
  void SetResizingMode(TResizingMode mode) { FResizingMode = mode; }
  int GridDimension() const { return FGridDimension; }
  void SetGridSpacing(int spacing);  // below 1 becomes 1
  bool FixDblClick = true;
  TMoveEvent OnMove;
  TResizeEvent OnResize;

  bool LockControl() const { return FLockControl; }
  // Ends any drag and shows the default cursor.
  void SetLockControl(bool lock);
  bool Dragging() const { return FDragging; }
  TResizeZone Zone() const { return FZone; }
  QPoint ReferencePoint() const { return FReference; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Starts handling a control (none: nothing); stops handling it.
  void Attach(QWidget* control);
  void Detach();

 private:
  // The widget that receives the control's mouse events: the viewport of a
  // scrolling control, else the control itself.
  static QWidget* MouseWidget(QWidget* control);
  void ControlGone();
  void Press(const QMouseEvent& event);
  void Release();
  void Hover(QPoint position);
  void Drag(QPoint position);
  void DoMove(int left, int top);
  void DoResize(int dx, bool moveLeft, bool moveTop, int dy);
  void ShowCursor(Qt::CursorShape shape);

  QPointer<QWidget> FControl;
  QPointer<QWidget> FMouseWidget;
  QMetaObject::Connection FControlWatch;
  int FResizingBorder = 8;
  TResizingMode FResizingMode = TResizingKind::raHorizontal | TResizingKind::raMove;
  int FGridDimension = 10;
  bool FLockControl = true;
  bool FDragging = false;
  TResizeZone FZone = rzNone;
  QPoint FReference;
};

class TComponentResizer : public TResizer {
 public:
  explicit TComponentResizer(QObject* owner) : TResizer(owner, nullptr) {}

  // Hands the resizer to another control (none: to no control, locked). The
  // lock state carries over to the new control.
  void SetOwner(QWidget* control);
};

}  // namespace reefdesk
