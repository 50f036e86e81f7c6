// How the window follows a screen larger or smaller than the one it was
// designed on: fixed metrics (status panels, the navigation column, grid rows
// and columns) are multiplied by M / D in integer arithmetic; controls follow
// their layouts and fonts the desktop.
#pragma once

#include <QSize>
#include <optional>

class QTableView;

namespace reefdesk {

struct TScale {
  int M = 1;
  int D = 1;
  // value x M / D, the product first.
  int Apply(int value) const { return value * M / D; }
  bool operator==(const TScale&) const = default;
};

// The scale for a window designed at form on a screen of screen, or none when
// the screen is 800 wide or 600 high (either dimension leaves it alone). The
// smaller of the two ratios wins; a tie takes the heights.
std::optional<TScale> ScaleRule(QSize screen, QSize form);

// The fit of a grid after scaling.
enum class TGridFit {
  ColumnsOnly,      // only the column widths scale; others size the grid
  Fit,              // rows and columns scale, the grid takes their size
  FitWithScrollBar  // as Fit, the columns leaving room for a vertical scroll bar
};

// Scales a grid's default row height and column widths; a fitted grid's
// client area becomes the sum over the columns of (width + 1) by
// (row height + 1) x the row count.
void ScaleGrid(QTableView& grid, const TScale& scale, TGridFit fit);

}  // namespace reefdesk
