/*
 * Lets the user move and resize a control with the mouse by filtering the events of the widget
 * that receives them. Hovering picks the zone, a left press fixes the reference point, and moves
 * then go through Drag to DoMove or DoResize until the release. While locked, the filter passes
 * events on to the control; otherwise it swallows mouse moves and left presses and releases. If
 * the control is destroyed, even by a callback during a drag, ControlGone clears the state and
 * locks the resizer.
 */
#include "legacy/component_resizer.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>

#include <algorithm>

#include "legacy/data_messages.h"

namespace reefdesk {

TResizer::TResizer(QObject* owner, QWidget* control) : QObject(owner) {
  setObjectName(QStringLiteral("Resizer"));
  Attach(control);
}

TResizer::~TResizer() { Detach(); }

// A scroll area gets its mouse events on the viewport, so filtering the area itself would miss
// them.
QWidget* TResizer::MouseWidget(QWidget* control) {
  if (auto* scrolling = qobject_cast<QAbstractScrollArea*>(control)) return scrolling->viewport();
  return control;
}

void TResizer::Attach(QWidget* control) {
  if (control == nullptr) return;
  FControl = control;
  FMouseWidget = MouseWidget(control);
  FMouseWidget->installEventFilter(this);
  // The move events without a button decide the grip under the mouse.
  FMouseWidget->setMouseTracking(true);
  FControlWatch = connect(control, &QObject::destroyed, this, &TResizer::ControlGone);
  FReference = control->pos();
}

void TResizer::Detach() {
  // Without this, the later destruction of a released control would run ControlGone and clear the
  // control attached since.
  disconnect(FControlWatch);
  if (FMouseWidget) FMouseWidget->removeEventFilter(this);
  FControl = nullptr;
  FMouseWidget = nullptr;
}

void TResizer::ControlGone() {
  FControl = nullptr;
  FMouseWidget = nullptr;
  FDragging = false;
  FZone = rzNone;
  FLockControl = true;
}

void TResizer::SetResizingDistance(int border) {
  if (border < 0) return;
  // A 100 by 20 control accepts 19 and refuses 20, keeping the old border.
  if (FControl && border >= std::min(FControl->width(), FControl->height())) return;
  FResizingBorder = border;
}

void TResizer::SetGridSpacing(int spacing) { FGridDimension = std::max(spacing, 1); }

void TResizer::SetLockControl(bool lock) {
  FDragging = false;
  FLockControl = lock;
  ShowCursor(Qt::ArrowCursor);
}

void TResizer::ShowCursor(Qt::CursorShape shape) {
  if (FControl) FControl->setCursor(shape);
}

bool TResizer::eventFilter(QObject* watched, QEvent* event) {
  if (FLockControl || watched != FMouseWidget || !FControl) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (FDragging)
        Drag(position);
      else
        Hover(position);
      return true;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      Press(*static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      Release();
      return true;
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !FixDblClick)
        return false;
      SetLockControl(true);
      return true;
    default:
      return false;
  }
}

void TResizer::Press(const QMouseEvent& event) {
  if (!FResizingMode) return;
  const QPoint position = event.position().toPoint();
  FReference = position;
  FDragging = true;
  if (FZone != rzNone) {
    // Packs y into the upper 16 bits and x into the lower: (5, 3) becomes 196613. The mask keeps
    // the sign bits of a negative x out of y.
    const auto where = static_cast<qintptr>((static_cast<quint32>(position.y()) << 16) |
                                            (static_cast<quint32>(position.x()) & 0xFFFF));
    SendDataMessage(FControl, WM_STARTRESIZING, FZone, where);
  }
}

void TResizer::Release() {
  // The control may go away while it handles the message.
  QPointer<QWidget> control = FControl;
  SendDataMessage(control, WM_ENDRESIZING, 0, 0);
  FZone = rzNone;
  FDragging = false;
  if (control) ShowCursor(Qt::ArrowCursor);
}

void TResizer::Hover(QPoint position) {
  FZone = ResizeZoneAt(position, FMouseWidget->size(), FResizingBorder, FResizingMode);
  ShowCursor(ZoneCursor(FZone));
}

void TResizer::Drag(QPoint position) {
  const int x = position.x();
  const int y = position.y();
  int& x0 = FReference.rx();
  int& y0 = FReference.ry();
  const int g = FGridDimension;
  if (FZone == rzMove) {
    // The reference stays put because mouse positions are relative to the control, which moves
    // along. The grid applies to the new position, not the distance: x 40, pressed at 10, now at
    // 27, asks for 57 before truncation.
    DoMove(std::max(0, TruncateToGrid(FControl->x() + x - x0, g)),
           std::max(0, TruncateToGrid(FControl->y() + y - y0, g)));
    return;
  }
  if (FZone == rzNone) return;
  const bool left = ZoneMovesLeft(FZone);
  const bool top = ZoneMovesTop(FZone);
  // Positive means larger on either side: a left edge pressed at 5 and now at -3 gives 8, and so
  // does a right edge moved from 95 to 103.
  const int dx = left ? x0 - x : ZoneMovesRight(FZone) ? x - x0 : 0;
  const int dy = top ? y0 - y : ZoneMovesBottom(FZone) ? y - y0 : 0;
  DoResize(dx, left, top, dy);
  // An edge that moves away from the origin keeps the mouse where it is; the
  // reference follows by whole grid steps, so that the rest of a step counts
  // towards the next one.
  if (ZoneMovesRight(FZone)) x0 += TruncateToGrid(x - x0, g);
  if (ZoneMovesBottom(FZone)) y0 += TruncateToGrid(y - y0, g);
}

void TResizer::DoMove(int left, int top) {
  if (OnMove) OnMove(*this, left, top);
  if (FControl) FControl->move(left, top);
}

void TResizer::DoResize(int dx, bool moveLeft, bool moveTop, int dy) {
  if (OnResize) OnResize(*this, dx, dy);
  if (!FControl) return;
  const QRect bounds =
      ResizedBounds(FControl->geometry(), dx, moveLeft, moveTop, dy, FGridDimension);
  if (bounds != FControl->geometry()) FControl->setGeometry(bounds);
}

void TComponentResizer::SetOwner(QWidget* control) {
  const bool lock = LockControl();
  // Locking comes before Detach, while FControl still points to the old control, to end a drag and
  // reset its cursor. A null control leaves the resizer locked.
  SetLockControl(true);
  Detach();
  if (control == nullptr) return;
  Attach(control);
  SetLockControl(lock);
}

}  // namespace reefdesk
