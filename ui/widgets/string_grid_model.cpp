/*
 * Stores the cells in one row-by-row vector and serves them both by (col, row) and through the
 * item-model interface. CellAt does the bounds check and index arithmetic for the reads and
 * writes, and the setters notify through InvalidateCell only on a real change.
 */
#include "string_grid_model.h"

#include <algorithm>

namespace reefdesk {

TStringGridModel::TStringGridModel(int colCount, int rowCount, QObject* parent)
    : TDrawGridModel(colCount, rowCount, parent) {
  cells_.resize(static_cast<std::size_t>(ColCount() * RowCount()));
}

// Null outside the grid. The pointer is good only until the vector is replaced by ResizeCells.
TStringGridModel::Cell* TStringGridModel::CellAt(int col, int row) {
  return Contains(col, row) ? &cells_[static_cast<std::size_t>(row * ColCount() + col)] : nullptr;
}

const TStringGridModel::Cell* TStringGridModel::CellAt(int col, int row) const {
  return Contains(col, row) ? &cells_[static_cast<std::size_t>(row * ColCount() + col)] : nullptr;
}

// Must run while ColCount and RowCount still give the old size, since CellAt finds the source
// cells with them. The overlap is kept, the rest dropped, and new cells start empty. Going from 5
// to 3 columns, cell (2, 1) moves from position 7 to 5.
void TStringGridModel::ResizeCells(int colCount, int rowCount) {
  std::vector<Cell> cells(static_cast<std::size_t>(colCount * rowCount));
  for (int row = 0; row < std::min(rowCount, RowCount()); ++row) {
    for (int col = 0; col < std::min(colCount, ColCount()); ++col) {
      cells[static_cast<std::size_t>(row * colCount + col)] = std::move(*CellAt(col, row));
    }
  }
  cells_ = std::move(cells);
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

void TStringGridModel::Clear() {
  // One reset replaces a notice per cell; attached views drop their selection and current cell
  // with it.
  beginResetModel();
  std::fill(cells_.begin(), cells_.end(), Cell{});
  endResetModel();
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  const Cell* cell = CellAt(index.column(), index.row());
  if (cell == nullptr) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return cell->text;
  if (role == ObjectRole) return cell->object;
  return {};
}

// True means the cell and role were accepted, even if the value was already there. A value that
// does not convert to a number stores object 0.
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

}  // namespace reefdesk
