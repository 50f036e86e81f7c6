// The grips of a control that the user moves and resizes with the mouse:
// which grip lies under the mouse, its cursor, and the bounds a drag gives.
#pragma once

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace reefdesk {

enum class TResizingKind { raVertical = 1, raHorizontal = 2, raCorner = 4, raMove = 8 };
using TResizingMode = QFlags<TResizingKind>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TResizingMode)

// The grips, numbered as the resize messages carry them.
enum TResizeZone : unsigned char {
  rzNone = 0,
  rzTop = 1,
  rzBottom = 2,
  rzLeft = 3,
  rzRight = 4,
  rzTopLeft = 5,
  rzBottomLeft = 6,
  rzBottomRight = 7,
  rzTopRight = 8,
  rzMove = 9,
};

// The grip at a point of the client area: corners before edges, edges before
// the move grip; grips on the left or top side need raMove, because they
// move the control's origin.
TResizeZone ResizeZoneAt(QPoint point, QSize client, int border, TResizingMode mode);

// The cursor that shows a grip.
Qt::CursorShape ZoneCursor(TResizeZone zone);

// Whether a grip moves an edge: the top, bottom, left or right one.
bool ZoneMovesTop(TResizeZone zone);
bool ZoneMovesBottom(TResizeZone zone);
bool ZoneMovesLeft(TResizeZone zone);
bool ZoneMovesRight(TResizeZone zone);

// The bounds after a resize by dx and dy, each truncated to the grid step:
// with moveLeft (moveTop) the left (top) edge moves out by dx (dy), but an
// edge that would pass the parent's origin stops there and the size stays;
// otherwise the width (height) grows by it. Neither falls below the minimum.
QRect ResizedBounds(QRect bounds, int dx, bool moveLeft, bool moveTop, int dy, int grid);

// The smallest width and height a drag leaves.
inline constexpr int kMinimumResizedSize = 6;

// The value truncated toward zero to a multiple of the step.
inline int TruncateToGrid(int value, int grid) { return value / grid * grid; }

}  // namespace reefdesk
