// The cells of a draw grid: how many columns and rows it has and how many of
// the first ones are fixed, kept by the design's (col, row) indexing. What a
// cell shows is the grid's to draw; a model that keeps cell contents derives
// from this one. Changing one cell reports that cell alone, so a view
// repaints only it.
#pragma once

#include <QAbstractTableModel>

namespace reefdesk {

class TDrawGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDrawGridModel(int colCount, int rowCount, QObject* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // Growing adds cells; shrinking drops the cells beyond the new count.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  bool Contains(int col, int row) const;

  // Reports the cell as changed, so that it is drawn again.
  void InvalidateCell(int col, int row);
  // Reports every cell as changed.
  void InvalidateAll();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 protected:
  // Called while the counts change, before they take the new values, for a
  // model that keeps cell contents.
  virtual void ResizeCells(int colCount, int rowCount);

 private:
  void Resize(int colCount, int rowCount);

  int colCount_ = 0;
  int rowCount_ = 0;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
};

}  // namespace reefdesk
