/*
 * Passes the painting of each cell to the grid's DrawCell, translating the view's state into the
 * grid's own flags.
 */
#include "draw_grid_delegate.h"

#include <QPainter>

#include "draw_grid.h"

namespace reefdesk {

TDrawGridDelegate::TDrawGridDelegate(TDrawGrid& grid)
    : QStyledItemDelegate(&grid), grid_(grid) {}

void TDrawGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const int col = index.column();
  const int row = index.row();
  TGridDrawState state;
  if (grid_.GridModel().IsFixed(col, row)) state |= TGridDrawStateFlag::gdFixed;
  if (option.state.testFlag(QStyle::State_Selected)) state |= TGridDrawStateFlag::gdSelected;
  if (option.state.testFlag(QStyle::State_HasFocus)) state |= TGridDrawStateFlag::gdFocused;
  // Keeps the clip and the pen set in DrawCell from reaching the next cell.
  painter->save();
  painter->setClipRect(option.rect);
  grid_.DrawCell(*painter, col, row, option.rect, state);
  painter->restore();
}

}  // namespace reefdesk
