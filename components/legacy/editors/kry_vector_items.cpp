/*
 * Edits a list of numbers as a strip of labels beside a strip of values, either vertical or
 * horizontal. Values from the cell editor and from the value dialog both end in DoWriteItem(),
 * which rounds, limits and offers them to OnWriteItem before SetValues() stores them. Direct calls
 * to SetValues() skip these steps. The optional callbacks supply the step, the limits and the
 * colour for each item, and ItemOf() maps a cell to its item in both layouts.
 */
#include "legacy/kry_vector_items.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "NumberText.h"
#include "hour_glass.h"

namespace reefdesk {

TKryVectorItems::TKryVectorItems(QWidget* parent) : TKryEditorGrid(parent) {
  SetMsgStrings({QStringLiteral("Caption=Modifica valori"), QStringLiteral("ButtonOk=&OK"),
                 QStringLiteral("ButtonCancel=&Annulla"), QStringLiteral("GroupMode=Modalità"),
                 QStringLiteral("Mode1=A&ssoluta"), QStringLiteral("Mode2=&Relativa"),
                 QStringLiteral("Mode3=&Percentuale")});
  // The editor starts from the stored value, while CellText() shows it rounded to the item's step.
  EditorModel().EditText = [this](int col, int row) {
    return FormatDataNumber(GetValues(ItemOf(col, row)), FDataFormat);
  };
  EditorModel().WriteText = [this](int col, int row, const QString& text) {
    if (const std::optional<double> value = TextToFloat(text, UserDecimalSeparator()))
      DoWriteItem(ItemOf(col, row), *value);
  };
  SetVectorSize(10);
  Refresh();
}

void TKryVectorItems::SetAlignmentText(TAlignment alignment) {
  FAlignmentText = alignment;
  Repaint();
}

void TKryVectorItems::SetAlignmentValue(TAlignment alignment) {
  FAlignmentValue = alignment;
  Repaint();
}

void TKryVectorItems::SetDataFormat(const QString& format) {
  FDataFormat = format;
  Repaint();
}

void TKryVectorItems::SetItemsStrings(const QStringList& labels) {
  FItemsStrings = labels;
  InitModifyDialog();
  Repaint();
}

// A new size sets the values back to 0 but keeps the labels of the remaining items. Going from 10
// to 12 appends the labels 11 and 12. Sizes below 1 become 1.
void TKryVectorItems::SetVectorSize(int size) {
  if (size == VectorSize()) return;
  size = std::max(size, 1);
  const int old = VectorSize();
  FValues.assign(static_cast<std::size_t>(size), 0.0);
  for (int item = old; item < size; ++item) FItemsStrings.append(QString::number(item + 1));
  // Removal runs from the end, so the indexes still to be visited stay valid.
  for (int item = old - 1; item >= size; --item)
    if (item < FItemsStrings.size()) FItemsStrings.removeAt(item);
  Refresh();
}

void TKryVectorItems::SetVectorType(TVectorItemsType type) {
  if (type == FVectorType) return;
  FVectorType = type;
  Refresh();
}

// The vertical layout has labels in column 0 and values in column 1 with one row per item; the
// horizontal layout swaps rows and columns.
void TKryVectorItems::Refresh() {
  const bool vertical = FVectorType == viVertVector;
  SetFixedCols(vertical ? 1 : 0);
  SetFixedRows(vertical ? 0 : 1);
  SetRowCount(vertical ? VectorSize() : 2);
  SetColCount(vertical ? 2 : VectorSize());
  if (GridModel().IsFixed(Col(), Row()) || Col() < 0) SetCurrentCell(FixedCols(), FixedRows());
  Repaint();
}

void TKryVectorItems::SetValues(int index, double value) {
  if (index < 0 || index >= VectorSize()) return;
  FValues[static_cast<std::size_t>(index)] = value;
  if (FVectorType == viVertVector)
    InvalidateCell(1, index);
  else
    InvalidateCell(index, 1);
}

double TKryVectorItems::GetValues(int index) const {
  return index >= 0 && index < VectorSize() ? FValues[static_cast<std::size_t>(index)] : 0;
}

double TKryVectorItems::DoGetPrecision(int index, double value) const {
  if (!OnGetPrecision) return value;
  double precision = 0;
  OnGetPrecision(*this, precision, index);
  if (precision == 0) return value;
  const double low = std::floor(value / precision) * precision;
  const double high = std::ceil(value / precision) * precision;
  return value - low >= high - value ? high : low;
}

// Limits of 0 and 0 mean that the item has none, so the value passes unchanged.
double TKryVectorItems::DoGetLimits(int index, double value) {
  if (!EnableLimits || !OnGetLimits) return value;
  double minimum = 0;
  double maximum = 0;
  OnGetLimits(*this, index, minimum, maximum);
  if (minimum == 0 && maximum == 0) return value;
  if (value > maximum) return maximum;
  if (value < minimum) return minimum;
  return value;
}

TColor TKryVectorItems::DoGetCellColor(int index) const {
  TColor color = Color();
  if (OnGetCellColor) OnGetCellColor(*this, index, color);
  return color;
}

// Returns true when the callback aborted the write, not when it succeeded.
bool TKryVectorItems::DoWriteItem(int index, double value) {
  // Limits come after rounding and have the last word: with a step of 0.5 and a maximum of 9.7,
  // 9.9 rounds to 10 and ends as 9.7, off the step.
  value = DoGetLimits(index, DoGetPrecision(index, value));
  bool abort = false;
  if (OnWriteItem) OnWriteItem(*this, index, value, abort);
  if (!abort) SetValues(index, value);
  return abort;
}

// Relative and percent modes start from the stored value, not the rounded one on show: 25 percent
// on 40 gives (25 * 0.01 + 1) * 40 = 50. Each result still goes through DoWriteItem(), so a
// callback can refuse single items.
void TKryVectorItems::ModificaValoriMappa(double value, ModifyMode mode) {
  const THourGlass wait;
  const TGridRect block = Selection();
  const bool vertical = FVectorType == viVertVector;
  const int first = vertical ? block.Top : block.Left;
  const int last = vertical ? block.Bottom : block.Right;
  for (int item = first; item <= last; ++item) {
    const double old = GetValues(item);
    if (mode == mmAbsolute)
      DoWriteItem(item, value);
    else if (mode == mmRelative)
      DoWriteItem(item, value + old);
    else
      DoWriteItem(item, (value * 0.01 + 1) * old);
  }
  Repaint();
}

void TKryVectorItems::EditValoriMappa() {
  TFormModMappa& dialog = ValueDialog();
  const TGridRect block = Selection();
  const bool single = block.Left == block.Right && block.Top == block.Bottom;
  const int item = ItemOf(block.Left, block.Top);
  dialog.SetDouble(single ? DoGetPrecision(item, GetValues(item)) : 0);
  dialog.SetItemIndex(single ? mmAbsolute : mmRelative);
  dialog.EditValore->setFocus();
  dialog.EditValore->selectAll();
  if (dialog.exec() != QDialog::Accepted) return;
  ModificaValoriMappa(dialog.GetDouble(), dialog.Mode);
}

QString TKryVectorItems::CellText(int col, int row) const {
  const int item = ItemOf(col, row);
  if (GridModel().IsFixed(col, row))
    return item < FItemsStrings.size() ? FItemsStrings[item] : QString();
  return FormatDataNumber(DoGetPrecision(item, GetValues(item)), FDataFormat);
}

void TKryVectorItems::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                               TGridDrawState state) {
  if (!DefaultDrawing) return;
  // The standard highlight stays on a selected cell while the grid has the
  // focus; otherwise the cell takes its own colour.
  if (!hasFocus()) state.setFlag(TGridDrawStateFlag::gdSelected, false);
  DrawCellBackground(painter, col, row, rect, state);
  const bool label = GridModel().IsFixed(col, row);
  // This fill would cover the selection highlight, so selected cells are left out.
  if (!state.testFlag(TGridDrawStateFlag::gdSelected))
    painter.fillRect(rect, ToQColor(label ? FixedColor() : DoGetCellColor(ItemOf(col, row))));
  DrawCellText(painter, rect, CellText(col, row), label ? FAlignmentText : FAlignmentValue);
}

void TKryVectorItems::mouseDoubleClickEvent(QMouseEvent* event) {
  TKryEditorGrid::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton || Editing()) return;
  const auto [col, row] = MouseToCell(event->position().toPoint());
  if (col >= 0 && !GridModel().IsFixed(col, row)) EditValoriMappa();
}

}  // namespace reefdesk
