// The map editor's block operations: the clipboard and the widening of the
// selection.
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

#include "NumberText.h"
#include "legacy/kry_grid.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_vector.h"

namespace reefdesk {

// Writes the selection as lines of tab-separated numbers, the layout Paste() reads back. The
// numbers come from the elements themselves and not from the cell texts, so FDataFormat does not
// affect them. An element that cannot be read is copied as 0.
void TKryGrid::Copy() const {
  const TGridRect block = Selection();
  QStringList rows;
  for (int row = block.Top; row <= block.Bottom; ++row) {
    QStringList fields;
    for (int col = block.Left; col <= block.Right; ++col)
      fields.append(
          FloatToText(Element(row - FixedRows(), col - FixedCols()), UserDecimalSeparator()));
    rows.append(fields.join(u'\t'));
  }
  QGuiApplication::clipboard()->setText(rows.join(QStringLiteral("\r\n")));
}

void TKryGrid::Paste() {
  // The two-character break stands first in the pattern; otherwise it would match as two breaks
  // and add an empty line.
  QStringList lines =
      QGuiApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  // A text that ends with a line break has no empty line after it.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) return;
  // The first line sets the width for the whole block: two tabs make three columns.
  const int columns = 1 + static_cast<int>(lines.front().count(u'\t'));
  const TGridRect block = Selection();
  const int r0 = block.Top - FixedRows();
  const int c0 = block.Left - FixedCols();
  const int rows = static_cast<int>(lines.size());
  // Previous elements are stored before the writing loop starts, and just for positions inside the
  // matrix that can be read, so Undo() has a real value for each cell it restores.
  TUndoEntry entry{{c0, r0, c0 + columns - 1, r0 + rows - 1}, {}};
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      double value = 0;
      if (FData != nullptr && r0 + i < FData->GetRowCount() && c0 + j < FData->GetColCount() &&
          ReadElement(r0 + i, c0 + j, value))
        entry.Cells.push_back({c0 + j, r0 + i, value});
    }
  PushUndo(std::move(entry));
  for (int i = 0; i < rows; ++i) {
    QString rest = lines[i];
    for (int j = 0; j < columns; ++j) {
      QString field;
      if (j < columns - 1) {
        const qsizetype tab = rest.indexOf(u'\t');
        if (tab >= 0) {
          field = rest.left(tab);
          rest = rest.mid(tab + 1);
        }
      } else {
        field = rest;
      }
      // A field that is no number leaves its element as it is.
      const std::optional<double> value = TextToFloat(field, UserDecimalSeparator());
      if (value && FData != nullptr) FData->SetElementValue(r0 + i, c0 + j, *value);
    }
  }
  Repaint();
  SetSelection({c0 + FixedCols(), r0 + FixedRows(), c0 + FixedCols() + columns - 1,
                r0 + FixedRows() + rows - 1});
}

// Mode 1 widens the block across the columns and keeps its rows, mode 2 stretches it over the rows
// and keeps its columns. Other values grow it by one cell on each side, but not below index 1.
void TKryGrid::EstendiRaggioSelezione(int mode) {
  TGridRect block = Selection();
  const int visibleCols = ColCount() - FixedCols();
  const int visibleRows = RowCount() - FixedRows();
  if (mode == 1) {
    block.Left = FColReferences->Data() != nullptr ? 1 : 0;
    block.Right = visibleCols;
  } else if (mode == 2) {
    block.Top = FRowReferences->Data() != nullptr ? 1 : 0;
    block.Bottom = visibleRows;
  } else {
    if (block.Top > 1) --block.Top;
    if (block.Left > 1) --block.Left;
    ++block.Bottom;
    ++block.Right;
    // With a heading column, the last data column has the same grid index as the vector's size.
    // For 5 references, a right edge of 5 grows to 6 and is cut back to 5.
    if (const TKryVector* columns = FColReferences->Data())
      block.Right = std::min(block.Right, columns->GetArrayDimension());
    const TKryVector* rowsVector = FRowReferences->Data();
    block.Bottom =
        std::min(block.Bottom, rowsVector != nullptr ? rowsVector->GetArrayDimension() : 1);
  }
  SetSelection(block);
  Repaint();
}

}  // namespace reefdesk
