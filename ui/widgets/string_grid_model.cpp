#include "string_grid_model.h"

#include <algorithm>

namespace reefdesk {

TStringGridModel::TStringGridModel(int colCount, int rowCount, QObject* parent)
    : QAbstractTableModel(parent) {
  Resize(std::max(colCount, 0), std::max(rowCount, 0));
}

bool TStringGridModel::Contains(int col, int row) const {
  return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_;
}

TStringGridModel::Cell* TStringGridModel::CellAt(int col, int row) {
  return Contains(col, row) ? &cells_[static_cast<std::size_t>(row * colCount_ + col)] : nullptr;
}

const TStringGridModel::Cell* TStringGridModel::CellAt(int col, int row) const {
  return Contains(col, row) ? &cells_[static_cast<std::size_t>(row * colCount_ + col)] : nullptr;
}

void TStringGridModel::Resize(int colCount, int rowCount) {
  std::vector<Cell> cells(static_cast<std::size_t>(colCount * rowCount));
  for (int row = 0; row < std::min(rowCount, rowCount_); ++row) {
    for (int col = 0; col < std::min(colCount, colCount_); ++col) {
      cells[static_cast<std::size_t>(row * colCount + col)] = std::move(*CellAt(col, row));
    }
  }
  cells_ = std::move(cells);
  colCount_ = colCount;
  rowCount_ = rowCount;
}

void TStringGridModel::SetColCount(int count) {
  count = std::max(count, 0);
  if (count == colCount_) return;
  beginResetModel();
  Resize(count, rowCount_);
  endResetModel();
}

void TStringGridModel::SetRowCount(int count) {
  count = std::max(count, 0);
  if (count == rowCount_) return;
  if (count > rowCount_) {
    beginInsertRows({}, rowCount_, count - 1);
    Resize(colCount_, count);
    endInsertRows();
  } else {
    beginRemoveRows({}, count, rowCount_ - 1);
    Resize(colCount_, count);
    endRemoveRows();
  }
}

void TStringGridModel::SetFixedCols(int count) {
  fixedCols_ = std::max(count, 0);
  if (rowCount_ > 0 && colCount_ > 0) {
    emit dataChanged(index(0, 0), index(rowCount_ - 1, colCount_ - 1));
  }
}

void TStringGridModel::SetFixedRows(int count) {
  fixedRows_ = std::max(count, 0);
  if (rowCount_ > 0 && colCount_ > 0) {
    emit dataChanged(index(0, 0), index(rowCount_ - 1, colCount_ - 1));
  }
}

QString TStringGridModel::Cells(int col, int row) const {
  const Cell* cell = CellAt(col, row);
  return cell != nullptr ? cell->text : QString();
}

void TStringGridModel::SetCells(int col, int row, const QString& text) {
  Cell* cell = CellAt(col, row);
  if (cell == nullptr || cell->text == text) return;
  cell->text = text;
  InvalidateCell(col, row);
}

std::int32_t TStringGridModel::Objects(int col, int row) const {
  const Cell* cell = CellAt(col, row);
  return cell != nullptr ? cell->object : 0;
}

void TStringGridModel::SetObjects(int col, int row, std::int32_t object) {
  Cell* cell = CellAt(col, row);
  if (cell == nullptr || cell->object == object) return;
  cell->object = object;
  InvalidateCell(col, row);
}

void TStringGridModel::InvalidateCell(int col, int row) {
  if (!Contains(col, row)) return;
  const QModelIndex cell = index(row, col);
  emit dataChanged(cell, cell);
}

void TStringGridModel::Clear() {
  beginResetModel();
  std::fill(cells_.begin(), cells_.end(), Cell{});
  endResetModel();
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rowCount_;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount_;
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  const Cell* cell = CellAt(index.column(), index.row());
  if (cell == nullptr) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return cell->text;
  if (role == ObjectRole) return cell->object;
  return {};
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!Contains(index.column(), index.row())) return false;
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    SetCells(index.column(), index.row(), value.toString());
    return true;
  }
  if (role == ObjectRole) {
    SetObjects(index.column(), index.row(), value.toInt());
    return true;
  }
  return false;
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  if (!Contains(index.column(), index.row())) return Qt::NoItemFlags;
  // A fixed cell can become neither current nor selected, by mouse or key.
  if (IsFixed(index.column(), index.row())) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace reefdesk
