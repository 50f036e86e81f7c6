/*
 * A table model that holds counts but no cell contents and tells the views when those counts or
 * the fixed area change. Both count setters go through Resize, called between the begin and end
 * notifications that Qt requires.
 */
#include "draw_grid_model.h"

#include <algorithm>

namespace reefdesk {

TDrawGridModel::TDrawGridModel(int colCount, int rowCount, QObject* parent)
    : QAbstractTableModel(parent) {
  colCount_ = std::max(colCount, 0);
  rowCount_ = std::max(rowCount, 0);
}

bool TDrawGridModel::Contains(int col, int row) const {
  return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_;
}

void TDrawGridModel::ResizeCells(int, int) {}

void TDrawGridModel::Resize(int colCount, int rowCount) {
  // Called while colCount_ and rowCount_ still hold the old counts, so both old and new are known
  // there.
  ResizeCells(colCount, rowCount);
  colCount_ = colCount;
  rowCount_ = rowCount;
}

void TDrawGridModel::SetColCount(int count) {
  count = std::max(count, 0);
  if (count == colCount_) return;
  // A reset makes attached views drop their current cell and selection; SetRowCount avoids this by
  // inserting or removing rows.
  beginResetModel();
  Resize(count, rowCount_);
  endResetModel();
}

void TDrawGridModel::SetRowCount(int count) {
  count = std::max(count, 0);
  if (count == rowCount_) return;
  if (count > rowCount_) {
    // Both ends are inclusive: going from 3 rows to 5 inserts rows 3 to 4, and going back removes
    // the same two.
    beginInsertRows({}, rowCount_, count - 1);
    Resize(colCount_, count);
    endInsertRows();
  } else {
    beginRemoveRows({}, count, rowCount_ - 1);
    Resize(colCount_, count);
    endRemoveRows();
  }
}

void TDrawGridModel::SetFixedCols(int count) {
  fixedCols_ = std::max(count, 0);
  InvalidateAll();
}

void TDrawGridModel::SetFixedRows(int count) {
  fixedRows_ = std::max(count, 0);
  InvalidateAll();
}

void TDrawGridModel::InvalidateCell(int col, int row) {
  if (!Contains(col, row)) return;
  const QModelIndex cell = index(row, col);
  emit dataChanged(cell, cell);
}

void TDrawGridModel::InvalidateAll() {
  // An empty table has no corner cells to name in the signal.
  if (rowCount_ > 0 && colCount_ > 0)
    emit dataChanged(index(0, 0), index(rowCount_ - 1, colCount_ - 1));
}

int TDrawGridModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a cell has no rows or columns beneath it.
  return parent.isValid() ? 0 : rowCount_;
}

int TDrawGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount_;
}

QVariant TDrawGridModel::data(const QModelIndex&, int) const { return {}; }

Qt::ItemFlags TDrawGridModel::flags(const QModelIndex& index) const {
  // An invalid index has row and column -1 and ends here too.
  if (!Contains(index.column(), index.row())) return Qt::NoItemFlags;
  // A fixed cell can become neither current nor selected, by mouse or key.
  if (IsFixed(index.column(), index.row())) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace reefdesk
