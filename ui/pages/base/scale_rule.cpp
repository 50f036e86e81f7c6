/*
 * Works out one M / D ratio from the screen and design sizes and applies it to a grid's rows,
 * columns and, when fitted, its outer size.
 */
#include "scale_rule.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace reefdesk {

std::optional<TScale> ScaleRule(QSize screen, QSize form) {
  if (screen.width() == 800 || screen.height() == 600) return std::nullopt;
  if (form.width() <= 0 || form.height() <= 0) return std::nullopt;
  const float rx = static_cast<float>(screen.width()) / static_cast<float>(form.width());
  const float ry = static_cast<float>(screen.height()) / static_cast<float>(form.height());
  // The floats only pick the side; the exact integer pair is returned. A 1000 x 500 form on a 2000
  // x 750 screen compares 2 with 1.5 and takes 750 / 500.
  if (rx >= ry) return TScale{screen.height(), form.height()};
  return TScale{screen.width(), form.width()};
}

void ScaleGrid(QTableView& grid, const TScale& scale, TGridFit fit) {
  QHeaderView& rows = *grid.verticalHeader();
  QHeaderView& columns = *grid.horizontalHeader();
  const int columnCount = columns.count();
  if (fit != TGridFit::ColumnsOnly)
    rows.setDefaultSectionSize(scale.Apply(rows.defaultSectionSize()));
  // Room for a vertical scroll bar, shared out over the columns.
  const int scrollBarShare =
      fit == TGridFit::FitWithScrollBar && columnCount > 0
          ? scale.Apply(grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / columnCount
          : 0;
  int width = 0;
  for (int column = 0; column < columnCount; ++column) {
    columns.resizeSection(column, scale.Apply(columns.sectionSize(column)) - scrollBarShare);
    // Read back from the header, which ignores some sizes asked for, such as a negative one; the 1
    // is for the grid line.
    width += columns.sectionSize(column) + 1;
  }
  if (fit == TGridFit::ColumnsOnly) return;
  const int height = (rows.defaultSectionSize() + 1) * rows.count();
  const int frame = 2 * grid.frameWidth();
  grid.setFixedSize(width + frame, height + frame);
}

}  // namespace reefdesk
