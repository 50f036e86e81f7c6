// The string grid of the windows: a draw grid whose cells keep a text and a
// 32-bit object each (TStringGridModel). A page draws cells of its own
// through the draw-cell hook and learns which cell the mouse is over through
// the hover-cell hook.
#pragma once

#include <functional>

#include "draw_grid.h"
#include "string_grid_model.h"

namespace reefdesk {

class TStringGrid : public TDrawGrid {
  Q_OBJECT

 public:
  // Draws cell (col, row) inside rect; called after the default drawing
  // when DefaultDrawing is on, instead of it otherwise.
  using TDrawCellEvent = std::function<void(TStringGrid& grid, QPainter& painter, int col, int row,
                                            const QRect& rect, TGridDrawState state)>;
  // The mouse moved onto cell (col, row); (-1, -1) when it left the cells.
  using THoverCellEvent = std::function<void(TStringGrid& grid, int col, int row)>;

  explicit TStringGrid(QWidget* parent = nullptr, int colCount = 5, int rowCount = 5);

  TStringGridModel& Model() { return static_cast<TStringGridModel&>(GridModel()); }
  const TStringGridModel& Model() const {
    return static_cast<const TStringGridModel&>(GridModel());
  }

  QString Cells(int col, int row) const { return Model().Cells(col, row); }
  void SetCells(int col, int row, const QString& text) { Model().SetCells(col, row, text); }
  std::int32_t Objects(int col, int row) const { return Model().Objects(col, row); }
  void SetObjects(int col, int row, std::int32_t object) { Model().SetObjects(col, row, object); }

  TDrawCellEvent OnDrawCell;
  THoverCellEvent OnHoverCell;

  // Draws one cell: the default drawing and the draw-cell hook.
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                TGridDrawState state) override;
  QString CellText(int col, int row) const override { return Cells(col, row); }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Hover(int col, int row);

  std::pair<int, int> hoverCell_{-1, -1};
};

}  // namespace reefdesk
