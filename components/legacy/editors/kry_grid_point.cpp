// The map editor's working point: where its marker stands and the map's
// value there.
#include "legacy/kry_grid.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_vector.h"
#include "legacy/working_point.h"

namespace reefdesk {

void TKryGrid::SetCursorPosition(int axis, double value) {
  (axis == 1 ? FX : FY) = value;
  CalcolaCoordinateWorkPoint();
}

// Finds the reference interval around FX and FY and turns it into the active cell and a marker
// pixel. An axis without an interval keeps its active index, and the marker sits on that cell's
// left or top edge.
void TKryGrid::CalcolaCoordinateWorkPoint() {
  if (FColReferences->Data() == nullptr && FRowReferences->Data() == nullptr) return;
  // Unchanged values are placed again only on every 11th call.
  if (FX == FLastX && FY == FLastY && FRepeats++ < 10) return;
  FLastX = FX;
  FLastY = FY;
  FRepeats = 0;
  // Taken before FPointPixel changes, since the old place must be repainted too or the marker
  // would leave a trace.
  const QRect oldMarker = MarkerRect(FPointPixel);
  const int oldCol = FActiveCol;
  const int oldRow = FActiveRow;
  std::optional<TAxisSpan> colSpan;
  std::optional<TAxisSpan> rowSpan;
  if (FColReferences->ShowsData()) colSpan = FindAxisSpan(FColReferences->Values(), FX);
  if (FRowReferences->ShowsData()) rowSpan = FindAxisSpan(FRowReferences->Values(), FY);
  if (colSpan) FActiveCol = colSpan->Index;
  if (rowSpan) FActiveRow = rowSpan->Index;
  const QRect cell = CellRect(FActiveCol + FixedCols(), FActiveRow + FixedRows());
  // One past the last pixel, unlike QRect::right(): a cell at 64 with a width of 64 gives 128, not
  // 127.
  const int right = cell.left() + cell.width();
  const int bottom = cell.top() + cell.height();
  FPointPixel = {colSpan ? AxisPixel(FX, *colSpan, cell.left(), right) : cell.left(),
                 rowSpan ? AxisPixel(FY, *rowSpan, cell.top(), bottom) : cell.top()};
  viewport()->update(MarkerRect(FPointPixel));
  viewport()->update(oldMarker);
  if (!FWorkingPoint->ShowActiveRef()) return;
  if (FActiveRow != oldRow && FRowReferences->Visible()) {
    InvalidateCell(0, FActiveRow + FixedRows());
    InvalidateCell(0, oldRow + FixedRows());
  }
  if (FActiveCol != oldCol && FColReferences->Visible()) {
    InvalidateCell(FActiveCol + FixedCols(), 0);
    InvalidateCell(oldCol + FixedCols(), 0);
  }
}

// Interpolates by FX along the active row and by FY along the active column, then averages the
// axes in use. Results of 10 and 14 give (10 + 14) / 2 = 12; with one axis, its result is returned
// as it is.
double TKryGrid::GetInterpolatedValue() const {
  int axes = 0;
  double alongRow = 0;
  double alongCol = 0;
  if (FColReferences->ShowsData()) {
    ++axes;
    alongRow = AxisInterpolation(FColReferences->Values(), FActiveCol, FX,
                                 [this](int col) { return Element(FActiveRow, col); });
  }
  if (FRowReferences->ShowsData()) {
    ++axes;
    alongCol = AxisInterpolation(FRowReferences->Values(), FActiveRow, FY,
                                 [this](int row) { return Element(row, FActiveCol); });
  }
  // Without an axis of data references there is nothing to interpolate.
  return axes == 0 ? 0 : (alongRow + alongCol) / axes;
}

}  // namespace reefdesk
