// The edits a 3-D map makes to its matrix: raising or lowering the
// selected elements by one, the bump and the dent around a single cell,
// and the edit panel's absolute, relative and percentage changes. They run
// over any element store, so that the view writes through its matrix and
// the rules can be checked on their own.
#pragma once

#include <functional>
#include <optional>

#include "legacy/map_cells.h"

namespace reefdesk {

struct TMapElements {
  // row and column 0-based; nothing outside the store.
  std::function<std::optional<double>(int row, int column)> Read;
  std::function<void(int row, int column, double value)> Write;
};

// Every selected element changes by `step`.
void MapStepSelection(const TMapElements& elements, const TMapSelection& selection, double step);

// Raises the cell by one and its neighbours while they stay below the
// bump's shape: the 3 x 3 block, then two cells up and down the column,
// then two cells along the row. A neighbour at 0 ends the bump, as it ends
// the dent: the shape's test would divide by it.
void MapBump(const TMapElements& elements, int row, int column);
// Lowers the neighbours the same way against the cell's value; the cell
// itself changes only where the passes along its row and column reach it.
void MapDent(const TMapElements& elements, int row, int column);

enum class TMapPanelMode { Absolute, Relative, Percentage };
void MapApplyPanel(const TMapElements& elements, const TMapSelection& selection, TMapPanelMode mode,
                   int amount);

}  // namespace reefdesk
