// The cells of the grids that list rows which may be invalid (the sequence
// steps, the dimmable-pump programmes): a teal header, maroon invalid rows,
// the selected row navy (red when invalid) while the grid has the focus,
// inactive-caption (maroon) without it, every text centred.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

#include "design_colors.h"

namespace reefdesk {

struct TRowCellState {
  bool Header = false;
  bool Selected = false;
  bool Focused = false;     // the cell is the grid's current cell
  bool GridActive = false;  // the grid has the focus
  bool Invalid = false;
};

struct TRowCellColours {
  TColor Fill = clWhite;
  TColor Text = clBlack;
  bool Frame = false;  // a selected cell of an inactive grid, not the current one
};

// The colours of a cell of a grid whose own colour is gridColor.
TRowCellColours RowCellColours(const TRowCellState& state, TColor gridColor);

// Paints the cell with its text.
void PaintRowCell(QPainter& painter, const QRect& rect, const TRowCellState& state,
                  TColor gridColor, const QString& text);

}  // namespace reefdesk
