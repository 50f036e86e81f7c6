#include "string_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "string_grid_delegate.h"

namespace reefdesk {

TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount)
    : QTableView(parent), model_(new TStringGridModel(colCount, rowCount, this)) {
  colWidths_.assign(static_cast<std::size_t>(model_->ColCount()), defaultColWidth_);
  rowHeights_.assign(static_cast<std::size_t>(model_->RowCount()), defaultRowHeight_);
  setModel(model_);
  setItemDelegate(new TStringGridDelegate(*this));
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
  ApplySizes();
  SetCurrentCell(FixedCols(), FixedRows());
}

void TStringGrid::SetColCount(int count) {
  model_->SetColCount(count);
  colWidths_.resize(static_cast<std::size_t>(model_->ColCount()), defaultColWidth_);
  ApplySizes();
}

void TStringGrid::SetRowCount(int count) {
  model_->SetRowCount(count);
  rowHeights_.resize(static_cast<std::size_t>(model_->RowCount()), defaultRowHeight_);
  ApplySizes();
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  ApplySizes();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  ApplySizes();
}

int TStringGrid::ColWidths(int col) const { return SizeAt(colWidths_, col); }

void TStringGrid::SetColWidths(int col, int width) {
  SetSizeAt(colWidths_, *horizontalHeader(), col, width);
}

int TStringGrid::RowHeights(int row) const { return SizeAt(rowHeights_, row); }

void TStringGrid::SetRowHeights(int row, int height) {
  SetSizeAt(rowHeights_, *verticalHeader(), row, height);
}

int TStringGrid::SizeAt(const std::vector<int>& sizes, int index) {
  return index >= 0 && index < static_cast<int>(sizes.size())
             ? sizes[static_cast<std::size_t>(index)]
             : 0;
}

void TStringGrid::SetSizeAt(std::vector<int>& sizes, QHeaderView& sections, int index, int size) {
  if (index < 0 || index >= static_cast<int>(sizes.size())) return;
  sizes[static_cast<std::size_t>(index)] = std::max(size, 0);
  sections.resizeSection(index, sizes[static_cast<std::size_t>(index)] + GridLineWidth());
}

void TStringGrid::SetGridLines(bool on) {
  setShowGrid(on);
  ApplySizes();
}

void TStringGrid::ScaleColWidths(int multiplier, int divisor) {
  if (divisor <= 0) return;
  for (int& width : colWidths_) width = width * multiplier / divisor;
  ApplySizes();
}

void TStringGrid::ScaleCells(int multiplier, int divisor) {
  if (divisor <= 0) return;
  ScaleColWidths(multiplier, divisor);
  SetDefaultRowHeight(defaultRowHeight_ * multiplier / divisor);
}

void TStringGrid::ApplySizes() {
  for (int col = 0; col < ColCount(); ++col) {
    horizontalHeader()->resizeSection(col, ColWidths(col) + GridLineWidth());
  }
  for (int row = 0; row < RowCount(); ++row) {
    verticalHeader()->resizeSection(row, RowHeights(row) + GridLineWidth());
  }
}

int TStringGrid::CellsWidth() const {
  int width = 0;
  for (int col = 0; col < ColCount(); ++col) width += ColWidths(col) + GridLineWidth();
  return width;
}

int TStringGrid::CellsHeight() const {
  int height = 0;
  for (int row = 0; row < RowCount(); ++row) height += RowHeights(row) + GridLineWidth();
  return height;
}

QSize TStringGrid::OuterSize(int width, int height) const {
  const int frame = 2 * frameWidth();
  const bool vertical =
      (scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth) &&
      CellsHeight() > height;
  const bool horizontal =
      (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth) &&
      CellsWidth() > width;
  return {width + frame + (vertical ? verticalScrollBar()->sizeHint().width() : 0),
          height + frame + (horizontal ? horizontalScrollBar()->sizeHint().height() : 0)};
}

int TStringGrid::ClientWidth() const {
  const int extra = OuterSize(0, ClientHeight()).width();
  return std::max(width() - extra, 0);
}

int TStringGrid::ClientHeight() const {
  const int frame = 2 * frameWidth();
  const bool horizontal =
      (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth) &&
      CellsWidth() > width() - frame;
  return std::max(height() - frame - (horizontal ? horizontalScrollBar()->sizeHint().height() : 0),
                  0);
}

void TStringGrid::SetClientWidth(int width) {
  resize(OuterSize(width, ClientHeight()).width(), height());
  updateGeometry();
}

void TStringGrid::SetClientHeight(int height) {
  resize(width(), OuterSize(ClientWidth(), height).height());
  updateGeometry();
}

void TStringGrid::FitToCells() {
  resize(OuterSize(CellsWidth(), CellsHeight()));
  updateGeometry();
}

void TStringGrid::SetScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TStringGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  viewport()->update();
}

void TStringGrid::SetColor(TColor color) {
  color_ = color;
  QPalette colors = palette();
  colors.setColor(QPalette::Base, ToQColor(color));
  setPalette(colors);
}

int TStringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

int TStringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TStringGrid::SetCurrentCell(int col, int row) {
  if (!model_->Contains(col, row) || model_->IsFixed(col, row)) return;
  setCurrentIndex(model_->index(row, col));
}

TGridRect TStringGrid::Selection() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {Col(), Row(), Col(), Row()};
  TGridRect block{selected.first().column(), selected.first().row(), selected.first().column(),
                  selected.first().row()};
  for (const QModelIndex& index : selected) {
    block.Left = std::min(block.Left, index.column());
    block.Right = std::max(block.Right, index.column());
    block.Top = std::min(block.Top, index.row());
    block.Bottom = std::max(block.Bottom, index.row());
  }
  return block;
}

void TStringGrid::SetRangeSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ContiguousSelection
                      : QAbstractItemView::SingleSelection);
}

std::pair<int, int> TStringGrid::MouseToCell(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return {-1, -1};
  return {index.column(), index.row()};
}

QRect TStringGrid::CellRect(int col, int row) const {
  if (!model_->Contains(col, row)) return {};
  return visualRect(model_->index(row, col));
}

void TStringGrid::DrawCellDefault(QPainter& painter, int col, int row, const QRect& rect,
                                  TGridDrawState state) const {
  QColor background = ToQColor(color_);
  QColor text = palette().color(QPalette::Text);
  if (state.testFlag(TGridDrawStateFlag::gdFixed)) {
    background = ToQColor(fixedColor_);
    text = palette().color(QPalette::ButtonText);
  } else if (state.testFlag(TGridDrawStateFlag::gdSelected)) {
    background = palette().color(QPalette::Highlight);
    text = palette().color(QPalette::HighlightedText);
  }
  painter.fillRect(rect, background);
  painter.setPen(text);
  painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   Cells(col, row));
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                           TGridDrawState state) {
  if (DefaultDrawing) DrawCellDefault(painter, col, row, rect, state);
  if (OnDrawCell) OnDrawCell(*this, painter, col, row, rect, state);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const auto [col, row] = MouseToCell(event->position().toPoint());
  Hover(col, row);
  QTableView::mouseMoveEvent(event);
}

void TStringGrid::leaveEvent(QEvent* event) {
  Hover(-1, -1);
  QTableView::leaveEvent(event);
}

void TStringGrid::Hover(int col, int row) {
  if (hoverCell_ == std::pair{col, row}) return;
  hoverCell_ = {col, row};
  if (OnHoverCell) OnHoverCell(*this, col, row);
}

}  // namespace reefdesk
