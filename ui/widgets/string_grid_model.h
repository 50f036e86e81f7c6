// The cells of a string grid: a text and a 32-bit object per cell, kept by
// the design's (col, row) indexing, with the first columns and rows fixed.
// Changing one cell reports that cell alone, so a view repaints only it.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

namespace reefdesk {

class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role under which data() gives a cell's object.
  static constexpr int ObjectRole = Qt::UserRole;

  explicit TStringGridModel(int colCount, int rowCount, QObject* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // Growing adds empty cells; shrinking drops the cells beyond the new count.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  bool Contains(int col, int row) const;

  // A cell outside the grid reads as empty text and object 0; writing it
  // does nothing.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  std::int32_t Objects(int col, int row) const;
  void SetObjects(int col, int row, std::int32_t object);
  // Reports the cell as changed without changing it, so that it is drawn
  // again (its look may depend on more than its text and object).
  void InvalidateCell(int col, int row);
  // Empties every cell.
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Writes a cell's text (display or edit role) or object, as SetCells and
  // SetObjects do, for code that knows only the item-model interface.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Cell {
    QString text;
    std::int32_t object = 0;
  };
  Cell* CellAt(int col, int row);
  const Cell* CellAt(int col, int row) const;
  void Resize(int colCount, int rowCount);

  int colCount_ = 0;
  int rowCount_ = 0;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  std::vector<Cell> cells_;  // row by row
};

}  // namespace reefdesk
