// The draw grid of the windows and components: a table view over a
// TDrawGridModel that keeps the design's (col, row) indexing. The fixed
// columns and rows are real cells of the grid (no header views), drawn in the
// fixed colour; the column widths and row heights are those of the cells,
// each followed by one grid line. What a cell shows is drawn by DrawCell,
// which a grid with contents of its own overrides.
#pragma once

#include <QFlags>
#include <QHeaderView>
#include <QTableView>
#include <vector>

#include "design_colors.h"
#include "draw_grid_model.h"

namespace reefdesk {

enum class TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = QFlags<TGridDrawStateFlag>;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A block of cells, inclusive on every side.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

class TDrawGrid : public QTableView {
  Q_OBJECT

 public:
  // The grid takes the model as its child.
  TDrawGrid(QWidget* parent, TDrawGridModel* model);

  TDrawGridModel& GridModel() { return *model_; }
  const TDrawGridModel& GridModel() const { return *model_; }

  int ColCount() const { return model_->ColCount(); }
  int RowCount() const { return model_->RowCount(); }
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return model_->FixedCols(); }
  int FixedRows() const { return model_->FixedRows(); }
  void SetFixedCols(int count) { model_->SetFixedCols(count); }
  void SetFixedRows(int count) { model_->SetFixedRows(count); }
  void InvalidateCell(int col, int row) { model_->InvalidateCell(col, row); }

  // Sizes in pixels, without the grid line that follows each cell.
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);  // every column takes it
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);  // every row takes it
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  int GridLineWidth() const { return showGrid() ? 1 : 0; }
  // Grid lines on (one pixel after every cell) or off.
  void SetGridLines(bool on);
  // Scales every column width by multiplier / divisor in whole pixels,
  // product first, as the window scales to the screen; a divisor of 0 or
  // less changes nothing.
  void ScaleColWidths(int multiplier, int divisor);
  // The same for the column widths and the default row height, which every
  // row takes.
  void ScaleCells(int multiplier, int divisor);

  // The area inside the border, as the design sizes a grid.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  // The width and height that show every cell: the sum over the columns of
  // (width + grid line), and the same over the rows.
  int CellsWidth() const;
  int CellsHeight() const;
  // Sizes the client area to CellsWidth() x CellsHeight().
  void FitToCells();

  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style);

  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor color);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // The current cell; (FixedCols, FixedRows) at first.
  int Col() const;
  int Row() const;
  void SetCurrentCell(int col, int row);
  // The selected block (the current cell alone without range selection).
  TGridRect Selection() const;
  // Selects the block, clipped to the cells that are not fixed, with its
  // top-left cell current; nothing when no such cell lies in it.
  void SetSelection(const TGridRect& block);
  // Lets the user select a block of cells with the mouse and shift keys.
  void SetRangeSelect(bool on);

  // The cell at a point of the viewport; (-1, -1) outside the cells.
  std::pair<int, int> MouseToCell(const QPoint& point) const;
  // The rectangle of a cell in viewport coordinates, grid line excluded.
  QRect CellRect(int col, int row) const;

  bool DefaultDrawing = true;

  // The background of a cell (fixed colour, highlight or the grid's colour),
  // with the pen set for its text.
  void DrawCellBackground(QPainter& painter, int col, int row, const QRect& rect,
                          TGridDrawState state) const;
  // The default drawing of a cell: its background and its text at its top
  // left, 2 pixels in.
  void DrawCellDefault(QPainter& painter, int col, int row, const QRect& rect,
                       TGridDrawState state) const;
  // Draws one cell; the default drawing unless a grid draws its own.
  virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                        TGridDrawState state);
  // The text the default drawing shows in a cell; none here.
  virtual QString CellText(int col, int row) const;

 protected:
  // Called after the column widths or row heights changed through their
  // setters, and after the counts changed.
  virtual void ColWidthsChanged() {}
  virtual void RowHeightsChanged() {}
  virtual void SizeChanged() {}

 private:
  void ApplySizes();
  // A column width or row height of sizes; 0 outside them.
  static int SizeAt(const std::vector<int>& sizes, int index);
  // Sets one and the section that shows it; nothing outside them.
  void SetSizeAt(std::vector<int>& sizes, QHeaderView& sections, int index, int size);
  // The outer size for a client area of width x height, with the scroll
  // bars that this area would need.
  QSize OuterSize(int width, int height) const;
  QSize sizeHint() const override { return size(); }

  TDrawGridModel* model_;  // owned as a child, so it outlives the view's own teardown
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  TColor fixedColor_ = clBtnFace;
  TColor color_ = clWindow;
};

}  // namespace reefdesk
