/*
 * Turns the view's paint request for a model index into a DrawCell call on the grid, translating
 * the style's state into draw flags.
 */
#include "string_grid_delegate.h"

#include <QPainter>

#include "string_grid.h"

namespace reefdesk {

// The grid is also the Qt parent, so it deletes the delegate and the reference stays valid.
TStringGridDelegate::TStringGridDelegate(TStringGrid& grid)
    : QStyledItemDelegate(&grid), grid_(grid) {}

void TStringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const int col = index.column();
  const int row = index.row();
  TGridDrawState state;
  if (grid_.Model().IsFixed(col, row)) state |= TGridDrawStateFlag::gdFixed;
  if (option.state.testFlag(QStyle::State_Selected)) state |= TGridDrawStateFlag::gdSelected;
  if (option.state.testFlag(QStyle::State_HasFocus)) state |= TGridDrawStateFlag::gdFocused;
  // Saving and restoring keeps the clip and whatever a draw hook changes out of the next cell.
  painter->save();
  painter->setClipRect(option.rect);
  grid_.DrawCell(*painter, col, row, option.rect, state);
  painter->restore();
}

}  // namespace reefdesk
