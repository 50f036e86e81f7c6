/*
 * Flattens a grid of values into a list of cells with a height, a selection flag and a one-based
 * position, and keeps the whole-number range of the values. Reselect renews only the flags, so a
 * moved selection needs no new reading. MapSpacings separately works out the gaps between points.
 */
#include "legacy/map_cells.h"

#include <limits>

#include "datamodel/transformations.h"

namespace reefdesk {

void TMapCellList::Rebuild(int columns, int rows, const TValueReader& value,
                           const TMapSelection& selection) {
  Clear();
  FColumns = columns;
  FRows = rows;
  FMax = std::numeric_limits<int>::min();
  FMin = std::numeric_limits<int>::max();
  FCells.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  // Cells go in column by column: with 3 rows, column 2 row 1 has index 3. The reader takes
  // zero-based indices, row first.
  for (int column = 1; column <= columns; ++column) {
    for (int row = 1; row <= rows; ++row) {
      const double element = value(row - 1, column - 1);
      FCells.push_back({element * 0.1, selection.Contains(column, row), row, column});
      Follow(element);
    }
  }
}

void TMapCellList::Follow(double value) {
  const std::int64_t whole = TruncateTowardZero(value);
  if (whole > FMax) FMax = whole;
  if (whole < FMin) FMin = whole;
}

void TMapCellList::Reselect(const TMapSelection& selection) {
  for (TMapCell& cell : FCells) cell.Selected = selection.Contains(cell.Column, cell.Row);
}

void TMapCellList::Clear() {
  FCells.clear();
  FColumns = 0;
  FRows = 0;
  // The range starts inverted so that the first value followed sets both ends.
  FMax = std::numeric_limits<int>::min();
  FMin = std::numeric_limits<int>::max();
}

// With default spacing 2 and reference 10, 15, 15, 40, four points get the gaps 1, 1, 5, 1:
// (15-10)/10*2 is 1, the zero gap becomes 1, (40-15)/10*2 is 5, and the last point takes 1.
std::vector<double> MapSpacings(int count, const std::vector<double>* reference,
                                double defaultSpacing) {
  const bool scaled = reference != nullptr && !reference->empty() && (*reference)[0] != 0;
  std::vector<double> gaps;
  for (int point = 1; point <= count; ++point) {
    double gap = defaultSpacing;
    const auto n = static_cast<std::size_t>(point);
    if (reference != nullptr && point == count && count > 1)
      gap = 1.0;
    else if (scaled && n < reference->size())
      gap = ((*reference)[n] - (*reference)[n - 1]) / (*reference)[0] * defaultSpacing;
    gaps.push_back(gap == 0 ? 1.0 : gap);
  }
  return gaps;
}

}  // namespace reefdesk
