/*
 * Works out which part of a control the mouse is over, which cursor belongs to it and what bounds
 * a resize gives. ResizeZoneAt yields a zone, the ZoneMoves tests split it into the edges it
 * moves, and ResizedBounds takes such edges as flags and computes each axis on its own. Nothing
 * here keeps state between calls.
 */
#include "legacy/resize_zones.h"

#include <algorithm>

namespace reefdesk {

TResizeZone ResizeZoneAt(QPoint point, QSize client, int border, TResizingMode mode) {
  const int x = point.x();
  const int y = point.y();
  const bool left = x < border;
  const bool right = x > client.width() - border;
  const bool top = y < border;
  const bool bottom = y > client.height() - border;
  const bool corner = mode.testFlag(TResizingKind::raCorner);
  const bool moves = mode.testFlag(TResizingKind::raMove);
  const bool horizontal = mode.testFlag(TResizingKind::raHorizontal);
  const bool vertical = mode.testFlag(TResizingKind::raVertical);
  // Corners are tested before edges, since a corner point also lies on two edges. Zones at the
  // left or top need raMove too, because pulling them shifts the control's origin.
  if (corner && moves && left && top) return rzTopLeft;
  if (corner && right && bottom) return rzBottomRight;
  if (corner && moves && left && bottom) return rzBottomLeft;
  if (corner && moves && right && top) return rzTopRight;
  if (horizontal && moves && left) return rzLeft;
  if (horizontal && right) return rzRight;
  if (vertical && moves && top) return rzTop;
  if (vertical && bottom) return rzBottom;
  if (moves) return rzMove;
  return rzNone;
}

Qt::CursorShape ZoneCursor(TResizeZone zone) {
  switch (zone) {
    case rzTopLeft:
    case rzBottomRight:
      return Qt::SizeFDiagCursor;
    case rzBottomLeft:
    case rzTopRight:
      return Qt::SizeBDiagCursor;
    case rzLeft:
    case rzRight:
      return Qt::SizeHorCursor;
    case rzTop:
    case rzBottom:
      return Qt::SizeVerCursor;
    case rzMove:
      return Qt::SizeAllCursor;
    case rzNone:
      break;
  }
  return Qt::ArrowCursor;
}

// A corner zone passes one vertical and one horizontal test; rzMove passes none of the four.
bool ZoneMovesTop(TResizeZone zone) {
  return zone == rzTop || zone == rzTopLeft || zone == rzTopRight;
}
bool ZoneMovesBottom(TResizeZone zone) {
  return zone == rzBottom || zone == rzBottomLeft || zone == rzBottomRight;
}
bool ZoneMovesLeft(TResizeZone zone) {
  return zone == rzLeft || zone == rzTopLeft || zone == rzBottomLeft;
}
bool ZoneMovesRight(TResizeZone zone) {
  return zone == rzRight || zone == rzBottomRight || zone == rzTopRight;
}

namespace {

// One axis of a resize: the origin and the extent after a change of delta.
void ResizeAxis(int& origin, int& extent, int delta, bool moveOrigin) {
  if (moveOrigin) {
    // A positive delta grows the control. With origin 50, extent 100 and delta 10 the result is 40
    // and 110: the far edge stays at 150.
    const int moved = origin - delta;
    if (moved < 0) {
      origin = 0;
      return;
    }
    origin = moved;
  }
  extent = std::max(extent + delta, kMinimumResizedSize);
}

}  // namespace

QRect ResizedBounds(QRect bounds, int dx, bool moveLeft, bool moveTop, int dy, int grid) {
  int left = bounds.left();
  int top = bounds.top();
  int width = bounds.width();
  int height = bounds.height();
  // The grid applies to the change, not to the result, so bounds that start off the grid can stay
  // off it.
  ResizeAxis(left, width, TruncateToGrid(dx, grid), moveLeft);
  ResizeAxis(top, height, TruncateToGrid(dy, grid), moveTop);
  return {left, top, width, height};
}

}  // namespace reefdesk
