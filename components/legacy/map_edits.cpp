/*
 * Edits grid values through the Read and Write of the elements passed in: a step or a panel amount
 * over a whole selection, or a bump or dent that spreads around one cell. Cells for which Read
 * yields nothing are skipped. Selections count from 1, while rows and columns given to Read,
 * Write, MapBump and MapDent count from 0.
 */
#include "legacy/map_edits.h"

namespace reefdesk {

namespace {

template <typename Change>
void ForEachSelected(const TMapElements& elements, const TMapSelection& selection, Change change) {
  for (int row = selection.Top - 1; row <= selection.Bottom - 1; ++row)
    for (int column = selection.Left - 1; column <= selection.Right - 1; ++column)
      if (const auto value = elements.Read(row, column))
        elements.Write(row, column, change(*value));
}

// The three passes of a bump (direction +1) or a dent (-1) around the cell
// (row, column) whose value is v. False when a neighbour at 0 stopped it.
bool ShapeNeighbours(const TMapElements& elements, int row, int column, double v, int direction) {
  // A neighbour moves only while it stays within a limit drawn from v. In a bump with v 10 and
  // share 2/3, a 7 becomes 8, as 8 is below 10/8*6.67 = 8.33, but an 8 stays, as 9 exceeds 7.41.
  const auto visit = [&](int r, int c, double share) {
    const auto value = elements.Read(r, c);
    if (!value) return true;
    const double changed = *value + direction;
    // The changed value is the divisor below. Stopping here ends the remaining passes too, but
    // what was already written stays.
    if (changed == 0) return false;
    const double limit = v / changed * (v * share);
    if (direction > 0 ? changed <= limit : changed >= limit) elements.Write(r, c, changed);
    return true;
  };
  for (int r = row - 1; r <= row + 1; ++r)
    for (int c = column - 1; c <= column + 1; ++c)
      if (!visit(r, c, 2.0 / 3)) return false;
  for (int r = row - 2; r <= row + 2; ++r)
    if (!visit(r, column, 1.0 / 3)) return false;
  for (int c = column - 2; c <= column + 2; ++c)
    if (!visit(row, c, 1.0 / 3)) return false;
  return true;
}

}  // namespace

void MapStepSelection(const TMapElements& elements, const TMapSelection& selection, double step) {
  ForEachSelected(elements, selection, [step](double value) { return value + step; });
}

void MapBump(const TMapElements& elements, int row, int column) {
  const auto value = elements.Read(row, column);
  if (!value) return;
  const double v = *value + 1;
  elements.Write(row, column, v);
  ShapeNeighbours(elements, row, column, v, +1);
}

// The centre is not written here because the passes visit it as well: a 10 among other tens goes
// to 9, 8 and then 7, one step per pass.
void MapDent(const TMapElements& elements, int row, int column) {
  if (const auto value = elements.Read(row, column))
    ShapeNeighbours(elements, row, column, *value, -1);
}

void MapApplyPanel(const TMapElements& elements, const TMapSelection& selection, TMapPanelMode mode,
                   int amount) {
  ForEachSelected(elements, selection, [mode, amount](double value) {
    switch (mode) {
      case TMapPanelMode::Absolute:
        return static_cast<double>(amount);
      case TMapPanelMode::Relative:
        return value + amount;
      case TMapPanelMode::Percentage:
        break;
    }
    // An amount of 10 turns 200 into 220, and -50 turns it into 100.
    return value + amount * value * 0.01;
  });
}

}  // namespace reefdesk
