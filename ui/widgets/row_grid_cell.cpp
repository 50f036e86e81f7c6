/*
 * Chooses a cell's colours from its state first, then paints fill, frame and text in that order,
 * so that the fill covers neither of the others.
 */
#include "row_grid_cell.h"

namespace reefdesk {

namespace {

// The inactive-caption colour of the design's palette.
constexpr TColor kInactiveCaption = 0xDBCDBF;

}  // namespace

// The header wins over everything, then selection, then validity. An invalid selected row without
// grid focus gets the same maroon as an unselected one, so the frame is what tells them apart.
TRowCellColours RowCellColours(const TRowCellState& state, TColor gridColor) {
  TRowCellColours colours{gridColor, clBlack, false};
  if (state.Header) {
    colours.Fill = clTeal;
    colours.Text = gridColor;
  } else if (!state.Selected) {
    if (state.Invalid) {
      colours.Fill = clMaroon;
      colours.Text = gridColor;
    }
  } else if (state.GridActive) {
    colours.Fill = state.Invalid ? clRed : clNavy;
    colours.Text = gridColor;
  } else {
    colours.Fill = state.Invalid ? clMaroon : kInactiveCaption;
    colours.Text = state.Invalid ? gridColor : clBlack;
  }
  colours.Frame = state.Selected && !state.Focused && !state.Header;
  return colours;
}

void PaintRowCell(QPainter& painter, const QRect& rect, const TRowCellState& state,
                  TColor gridColor, const QString& text) {
  const TRowCellColours colours = RowCellColours(state, gridColor);
  painter.fillRect(rect, ToQColor(colours.Fill));
  if (colours.Frame) {
    painter.setPen(ToQColor(clBlack));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom lines inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter.setPen(ToQColor(colours.Text));
  painter.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace reefdesk
