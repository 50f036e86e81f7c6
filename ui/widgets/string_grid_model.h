// The cells of a string grid: a text and a 32-bit object per cell, kept by
// the design's (col, row) indexing, with the first columns and rows fixed.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "draw_grid_model.h"

namespace reefdesk {

class TStringGridModel : public TDrawGridModel {
  Q_OBJECT

 public:
  // The role under which data() gives a cell's object.
  static constexpr int ObjectRole = Qt::UserRole;

  explicit TStringGridModel(int colCount, int rowCount, QObject* parent = nullptr);

  // A cell outside the grid reads as empty text and object 0; writing it
  // does nothing.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  std::int32_t Objects(int col, int row) const;
  void SetObjects(int col, int row, std::int32_t object);
  // Empties every cell.
  void Clear();

  QVariant data(const QModelIndex& index, int role) const override;
  // Writes a cell's text (display or edit role) or object, as SetCells and
  // SetObjects do, for code that knows only the item-model interface.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 protected:
  void ResizeCells(int colCount, int rowCount) override;

 private:
  struct Cell {
    QString text;
    std::int32_t object = 0;
  };
  Cell* CellAt(int col, int row);
  const Cell* CellAt(int col, int row) const;

  std::vector<Cell> cells_;  // row by row
};

}  // namespace reefdesk
