/*
 * A table view that keeps its own column widths and row heights and copies them into the sections
 * of its hidden headers, adding the grid line to each. Count changes go to the model first, then
 * the size vectors are brought to the same length and ApplySizes updates the sections. Painting
 * comes back from the delegate through DrawCell. Methods here take (col, row), whereas Qt's index
 * takes (row, col), so the order is swapped at each call to it.
 */
#include "draw_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "draw_grid_delegate.h"

namespace reefdesk {

TDrawGrid::TDrawGrid(QWidget* parent, TDrawGridModel* model) : QTableView(parent), model_(model) {
  // The grid deletes the model as its child, so the model must be allocated with new and not be
  // null.
  model_->setParent(this);
  colWidths_.assign(static_cast<std::size_t>(model_->ColCount()), defaultColWidth_);
  rowHeights_.assign(static_cast<std::size_t>(model_->RowCount()), defaultRowHeight_);
  setModel(model_);
  setItemDelegate(new TDrawGridDelegate(*this));
  // The headers stay hidden but still determine the cell sizes. The minimum of 0 lets a column or
  // row shrink to nothing, and Fixed stops the user from resizing while resizeSection still works
  // from code.
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->hide();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  SetScrollBars(TScrollStyle::ssBoth);
  SetColor(clWindow);
  // Comes after setModel, since the header sections exist only once the model is set.
  ApplySizes();
  SetCurrentCell(FixedCols(), FixedRows());
}

void TDrawGrid::SetColCount(int count) {
  if (count == ColCount()) return;
  model_->SetColCount(count);
  // Existing widths are kept and new columns get the default. The count is read back from the
  // model because it turns a negative count into 0.
  colWidths_.resize(static_cast<std::size_t>(model_->ColCount()), defaultColWidth_);
  // The column change resets the model and with it the sections, so the sizes must be applied
  // again. SizeChanged comes last, when counts and sizes agree.
  ApplySizes();
  SizeChanged();
}

void TDrawGrid::SetRowCount(int count) {
  if (count == RowCount()) return;
  model_->SetRowCount(count);
  rowHeights_.resize(static_cast<std::size_t>(model_->RowCount()), defaultRowHeight_);
  ApplySizes();
  SizeChanged();
}

void TDrawGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  // Widths set for single columns are overwritten, and ColWidthsChanged is not called.
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  ApplySizes();
}

void TDrawGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  ApplySizes();
}

int TDrawGrid::ColWidths(int col) const { return SizeAt(colWidths_, col); }

void TDrawGrid::SetColWidths(int col, int width) {
  // Compares with the clamped width, so setting -5 on a column of width 0 is no change and calls
  // no hook.
  if (col < 0 || col >= ColCount() || ColWidths(col) == std::max(width, 0)) return;
  SetSizeAt(colWidths_, *horizontalHeader(), col, width);
  ColWidthsChanged();
}

int TDrawGrid::RowHeights(int row) const { return SizeAt(rowHeights_, row); }

void TDrawGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= RowCount() || RowHeights(row) == std::max(height, 0)) return;
  SetSizeAt(rowHeights_, *verticalHeader(), row, height);
  RowHeightsChanged();
}

int TDrawGrid::SizeAt(const std::vector<int>& sizes, int index) {
  return index >= 0 && index < static_cast<int>(sizes.size())
             ? sizes[static_cast<std::size_t>(index)]
             : 0;
}

void TDrawGrid::SetSizeAt(std::vector<int>& sizes, QHeaderView& sections, int index, int size) {
  if (index < 0 || index >= static_cast<int>(sizes.size())) return;
  sizes[static_cast<std::size_t>(index)] = std::max(size, 0);
  // A width of 64 gives a section of 65 pixels with grid lines on, 64 with them off.
  sections.resizeSection(index, sizes[static_cast<std::size_t>(index)] + GridLineWidth());
}

void TDrawGrid::SetGridLines(bool on) {
  setShowGrid(on);
  // The stored sizes stay the same, but each section gains or loses the pixel of the line.
  ApplySizes();
}

void TDrawGrid::ScaleColWidths(int multiplier, int divisor) {
  if (divisor <= 0) return;
  // The division drops the fraction: 25 scaled by 3 / 2 gives 37. Repeated scaling therefore adds
  // up the losses.
  for (int& width : colWidths_) width = width * multiplier / divisor;
  ApplySizes();
}

void TDrawGrid::ScaleCells(int multiplier, int divisor) {
  if (divisor <= 0) return;
  ScaleColWidths(multiplier, divisor);
  SetDefaultRowHeight(defaultRowHeight_ * multiplier / divisor);
}

void TDrawGrid::ApplySizes() {
  for (int col = 0; col < ColCount(); ++col) {
    horizontalHeader()->resizeSection(col, ColWidths(col) + GridLineWidth());
  }
  for (int row = 0; row < RowCount(); ++row) {
    verticalHeader()->resizeSection(row, RowHeights(row) + GridLineWidth());
  }
}

int TDrawGrid::CellsWidth() const {
  int width = 0;
  for (int col = 0; col < ColCount(); ++col) width += ColWidths(col) + GridLineWidth();
  return width;
}

int TDrawGrid::CellsHeight() const {
  int height = 0;
  for (int row = 0; row < RowCount(); ++row) height += RowHeights(row) + GridLineWidth();
  return height;
}

QSize TDrawGrid::OuterSize(int width, int height) const {
  const int frame = 2 * frameWidth();
  // width and height are the client area, with the bars already left out, so the room one bar
  // takes cannot make the other necessary. A vertical bar adds to the outer width and a horizontal
  // one to the outer height.
  const bool vertical =
      (scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth) &&
      CellsHeight() > height;
  const bool horizontal =
      (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth) &&
      CellsWidth() > width;
  return {width + frame + (vertical ? verticalScrollBar()->sizeHint().width() : 0),
          height + frame + (horizontal ? horizontalScrollBar()->sizeHint().height() : 0)};
}

int TDrawGrid::ClientWidth() const {
  // For a client width of 0 the outer width is just the frame and any vertical bar, which is what
  // must come off. With a width of 200, a frame of 1 and a bar of 17, this leaves 200 - 19 = 181.
  const int extra = OuterSize(0, ClientHeight()).width();
  return std::max(width() - extra, 0);
}

int TDrawGrid::ClientHeight() const {
  const int frame = 2 * frameWidth();
  // Compares with the full width inside the frame instead of calling ClientWidth, which calls this
  // method and would recurse without end.
  const bool horizontal =
      (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth) &&
      CellsWidth() > width() - frame;
  return std::max(height() - frame - (horizontal ? horizontalScrollBar()->sizeHint().height() : 0),
                  0);
}

void TDrawGrid::SetClientWidth(int width) {
  resize(OuterSize(width, ClientHeight()).width(), height());
  // sizeHint returns the current size, so a layout has to be told that it changed.
  updateGeometry();
}

void TDrawGrid::SetClientHeight(int height) {
  resize(width(), OuterSize(ClientWidth(), height).height());
  updateGeometry();
}

void TDrawGrid::FitToCells() {
  // Bars are counted only when the cells exceed the area, so an exact fit adds no room for them.
  resize(OuterSize(CellsWidth(), CellsHeight()));
  updateGeometry();
}

void TDrawGrid::SetScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TDrawGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  viewport()->update();
}

void TDrawGrid::SetColor(TColor color) {
  color_ = color;
  QPalette colors = palette();
  // DrawCellBackground reads color_ for the cells; the palette's base colour covers the viewport
  // beyond them.
  colors.setColor(QPalette::Base, ToQColor(color));
  setPalette(colors);
}

int TDrawGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

int TDrawGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TDrawGrid::SetCurrentCell(int col, int row) {
  // A cell that is fixed or outside the grid leaves the current cell as it was.
  if (!model_->Contains(col, row) || model_->IsFixed(col, row)) return;
  setCurrentIndex(model_->index(row, col));
}

TGridRect TDrawGrid::Selection() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  // With nothing selected the block is the current cell, or -1 on every side when there is none
  // either.
  if (selected.isEmpty()) return {Col(), Row(), Col(), Row()};
  TGridRect block{selected.first().column(), selected.first().row(), selected.first().column(),
                  selected.first().row()};
  // Grows the block to enclose each selected cell: (2, 1) and (3, 2) give Left 2, Top 1, Right 3,
  // Bottom 2.
  for (const QModelIndex& index : selected) {
    block.Left = std::min(block.Left, index.column());
    block.Right = std::max(block.Right, index.column());
    block.Top = std::min(block.Top, index.row());
    block.Bottom = std::max(block.Bottom, index.row());
  }
  return block;
}

void TDrawGrid::SetSelection(const TGridRect& block) {
  // With one fixed column and row, a block from (0, 0) to (2, 2) is clipped to (1, 1) to (2, 2).
  const int left = std::max(block.Left, FixedCols());
  const int top = std::max(block.Top, FixedRows());
  const int right = std::min(block.Right, ColCount() - 1);
  const int bottom = std::min(block.Bottom, RowCount() - 1);
  if (left > right || top > bottom) return;
  // Must come before the select call: making a cell current also changes the selection and would
  // undo the block, while select leaves the current cell alone.
  setCurrentIndex(model_->index(top, left));
  selectionModel()->select(QItemSelection(model_->index(top, left), model_->index(bottom, right)),
                           QItemSelectionModel::ClearAndSelect);
}

void TDrawGrid::SetRangeSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ContiguousSelection
                      : QAbstractItemView::SingleSelection);
}

std::pair<int, int> TDrawGrid::MouseToCell(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return {-1, -1};
  return {index.column(), index.row()};
}

QRect TDrawGrid::CellRect(int col, int row) const {
  if (!model_->Contains(col, row)) return {};
  return visualRect(model_->index(row, col));
}

void TDrawGrid::DrawCellBackground(QPainter& painter, int, int, const QRect& rect,
                                   TGridDrawState state) const {
  QColor background = ToQColor(color_);
  QColor text = palette().color(QPalette::Text);
  // Fixed is tested first, so a fixed cell keeps its colour even if it is also marked selected.
  if (state.testFlag(TGridDrawStateFlag::gdFixed)) {
    background = ToQColor(fixedColor_);
    text = palette().color(QPalette::ButtonText);
  } else if (state.testFlag(TGridDrawStateFlag::gdSelected)) {
    background = palette().color(QPalette::Highlight);
    text = palette().color(QPalette::HighlightedText);
  }
  painter.fillRect(rect, background);
  // The pen is left set for the caller; DrawCellDefault relies on it for the text it draws next.
  painter.setPen(text);
}

void TDrawGrid::DrawCellDefault(QPainter& painter, int col, int row, const QRect& rect,
                                TGridDrawState state) const {
  DrawCellBackground(painter, col, row, rect, state);
  painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   CellText(col, row));
}

QString TDrawGrid::CellText(int, int) const { return {}; }

void TDrawGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                         TGridDrawState state) {
  // With DefaultDrawing off nothing is painted here, not even the background.
  if (DefaultDrawing) DrawCellDefault(painter, col, row, rect, state);
}

}  // namespace reefdesk
