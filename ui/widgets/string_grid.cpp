/*
 * Adds two page hooks to the draw grid: one runs after the base drawing of a cell and so paints
 * over it, the other reports changes of the cell under the mouse.
 */
#include "string_grid.h"

#include <QMouseEvent>

namespace reefdesk {

TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount)
    : TDrawGrid(parent, new TStringGridModel(colCount, rowCount)) {
  // Without tracking, move events arrive only while a button is held.
  setMouseTracking(true);
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                           TGridDrawState state) {
  TDrawGrid::DrawCell(painter, col, row, rect, state);
  if (OnDrawCell) OnDrawCell(*this, painter, col, row, rect, state);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const auto [col, row] = MouseToCell(event->position().toPoint());
  Hover(col, row);
  TDrawGrid::mouseMoveEvent(event);
}

void TStringGrid::leaveEvent(QEvent* event) {
  Hover(-1, -1);
  TDrawGrid::leaveEvent(event);
}

void TStringGrid::Hover(int col, int row) {
  // Moves within one cell are not reported again.
  if (hoverCell_ == std::pair{col, row}) return;
  hoverCell_ = {col, row};
  if (OnHoverCell) OnHoverCell(*this, col, row);
}

}  // namespace reefdesk
