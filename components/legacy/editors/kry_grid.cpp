/*
 * Shows a two-dimensional table of numbers held in FData and lets the user edit it, with optional
 * headings from a column and a row reference. Grid coordinates count the fixed heading cells and
 * data indexes do not, so the code subtracts or adds FixedCols() and FixedRows() when it goes from
 * one to the other. Data messages arrive in event() and repaint or resize the grid or move the
 * working point's marker. Edits come from the cell editor or from dialogs opened by a double
 * click.
 */
#include "legacy/kry_grid.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include "NumberText.h"
#include "TNumericEdit.h"
#include "hour_glass.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "legacy/map_reference_dialog.h"
#include "legacy/working_point.h"

namespace reefdesk {

// The references must exist before the body runs, because Refresh() reads them. With no matrix
// set, Refresh() keeps the 5 by 5 size.
TKryGrid::TKryGrid(QWidget* parent)
    : TKryEditorGrid(parent),
      FColReferences(new TGridReference(*this, QStringLiteral("Columns"))),
      FRowReferences(new TGridReference(*this, QStringLiteral("Rows"))),
      FWorkingPoint(new TGridWorkingPoint(*this)) {
  SetMsgStrings({QStringLiteral("Caption=Modifica valori mappa"), QStringLiteral("ButtonOk=&OK"),
                 QStringLiteral("ButtonCancel=&Annulla"), QStringLiteral("GroupMode=Modalità"),
                 QStringLiteral("Mode1=A&ssoluta"), QStringLiteral("Mode2=&Relativa"),
                 QStringLiteral("Mode3=&Percentuale")});
  EditorModel().EditText = [this](int col, int row) { return GetEditText(col, row); };
  EditorModel().WriteText = [this](int col, int row, const QString& text) {
    SetEditText(col, row, text);
  };
  SetColCount(5);
  SetRowCount(5);
  Refresh();
}

// SetMatrix(nullptr) runs Refresh(), which reads both references, so it has to come before they
// are deleted.
TKryGrid::~TKryGrid() {
  EraseUndoHistory();
  SetMatrix(nullptr);
  // The parts leave their data's client lists while the grid is whole.
  delete FWorkingPoint;
  delete FColReferences;
  delete FRowReferences;
}

void TKryGrid::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Repaint();
}

// The grid registers as a client of the matrix but does not own it. Null detaches the grid, which
// then keeps its last size.
void TKryGrid::SetMatrix(TKryMatrix* matrix) {
  if (FData != nullptr) {
    // Without this, the end of a replaced matrix would still call DataGone() and clear the pointer
    // to the new one.
    disconnect(FDataWatch);
    FData->RemoveClient(this);
  }
  FData = matrix;
  if (matrix != nullptr) {
    matrix->AddClient(this);
    FDataWatch = connect(matrix, &QObject::destroyed, this, &TKryGrid::DataGone);
  }
  Refresh();
}

// Runs from QObject's destructor, when the matrix part of the object is already gone, so
// RemoveClient() must not be called here.
void TKryGrid::DataGone() { FData = nullptr; }

void TKryGrid::SetDataFormat(const QString& format) {
  FDataFormat = format;
  Repaint();
}

// Row headings fill a fixed column and column headings a fixed row, hence the crossed names. A
// matrix of 4 columns and 3 rows with both headings visible gives a grid of 5 columns and 4 rows.
void TKryGrid::Refresh() {
  const int fixedCols = FRowReferences->Visible() ? 1 : 0;
  const int fixedRows = FColReferences->Visible() ? 1 : 0;
  if (FData != nullptr) {
    SetColCount(FData->GetColCount() + fixedCols);
    SetRowCount(FData->GetRowCount() + fixedRows);
  }
  SetFixedCols(fixedCols);
  SetFixedRows(fixedRows);
  if (GridModel().IsFixed(Col(), Row()) || Col() < 0) SetCurrentCell(fixedCols, fixedRows);
}

// Takes the dimensions without headings and raises anything below 1 to 1. The reference vectors
// follow the new size; the matrix is not touched.
void TKryGrid::ChangeDimensions(int cols, int rows) {
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  // The fixed counts come first because the totals below add them.
  SetFixedCols(FRowReferences->Visible() ? 1 : 0);
  SetFixedRows(FColReferences->Visible() ? 1 : 0);
  SetColCount(cols + FixedCols());
  SetRowCount(rows + FixedRows());
  if (TKryVector* columns = FColReferences->Data();
      columns != nullptr && columns->GetArrayDimension() != cols)
    columns->SetArrayDimension(cols);
  if (TKryVector* rowsVector = FRowReferences->Data();
      rowsVector != nullptr && rowsVector->GetArrayDimension() != rows)
    rowsVector->SetArrayDimension(rows);
}

bool TKryGrid::event(QEvent* event) {
  if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
    if (message->Message() == WM_DATACHANGED) {
      DataChanged(message->WParam);
      return true;
    }
    if (message->Message() == WM_CHANGEDATADIM) {
      ChangeDimensions(static_cast<int>(message->WParam), static_cast<int>(message->LParam));
      return true;
    }
  }
  return TKryEditorGrid::event(event);
}

// The datum is compared with the matrix as a TKrySerialData pointer, since a base class can sit at
// another address than the whole object. Whatever the datum is, both positions are read again as
// long as the working point is enabled and shows its marker or active headings.
void TKryGrid::DataChanged(quintptr datum) {
  if (FData != nullptr && datum == reinterpret_cast<quintptr>(static_cast<TKrySerialData*>(FData)))
    Repaint();
  const TGridWorkingPoint& point = *FWorkingPoint;
  if (!point.Enabled || !(point.Visible() || point.ShowActiveRef())) return;
  if (point.HorizontalPosition() != nullptr) FX = point.HorizontalPosition()->GetUserValue();
  if (point.VerticalPosition() != nullptr) FY = point.VerticalPosition()->GetUserValue();
  CalcolaCoordinateWorkPoint();
}

// The result tells a failed read from a real 0; Element() turns both into 0.
bool TKryGrid::ReadElement(int row, int col, double& value) const {
  if (FData == nullptr) return false;
  return FData->GetElementValue(&value, row, col);
}

double TKryGrid::Element(int row, int col) const {
  double value = 0;
  return ReadElement(row, col, value) ? value : 0;
}

// The corner shows the matrix's unit, and a heading its reference's number or string, empty past
// the end of the list. With one fixed column and one fixed row, the cell at column 3, row 2 shows
// matrix row 1, column 2.
QString TKryGrid::CellText(int col, int row) const {
  const bool running = FData != nullptr;
  if (col < FixedCols() && row < FixedRows())
    return running ? QString::fromStdString(FData->MeasureUnit) : QString();
  if (col < FixedCols() || row < FixedRows()) {
    const bool rows = col < FixedCols();
    const TGridReference& reference = rows ? *FRowReferences : *FColReferences;
    const int index = rows ? row - FixedRows() : col - FixedCols();
    if (reference.Type() == rtData) {
      double value = 0;
      if (reference.Data() != nullptr && !reference.Data()->GetElementValue(&value, index))
        value = 0;
      return FormatDataNumber(value, reference.DataFormat());
    }
    if (reference.Type() == rtStrings && index < reference.Descriptions().size())
      return reference.Descriptions()[index];
    return {};
  }
  double value = 0;
  if (running) ReadElement(row - FixedRows(), col - FixedCols(), value);
  return FormatDataNumber(value, FDataFormat);
}

void TKryGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                        TGridDrawState state) {
  if (!DefaultDrawing) return;
  const bool rowReference = col < FixedCols() && row >= FixedRows();
  const bool colReference = row < FixedRows() && col >= FixedCols();
  // The selection shows only while the grid has the focus.
  if (!hasFocus()) state.setFlag(TGridDrawStateFlag::gdSelected, false);
  DrawCellBackground(painter, col, row, rect, state);
  TAlignment alignment = FAlignment;
  if (rowReference || colReference) {
    const TGridReference& reference = rowReference ? *FRowReferences : *FColReferences;
    alignment = reference.Alignment();
    const int index = rowReference ? row - FixedRows() : col - FixedCols();
    if (reference.Type() == rtData && FWorkingPoint->ShowActiveRef() &&
        index == (rowReference ? FActiveRow : FActiveCol))
      painter.fillRect(rect, FWorkingPoint->GetColor(2));
  }
  DrawCellText(painter, rect, CellText(col, row), alignment);
}

void TKryGrid::paintEvent(QPaintEvent* event) {
  TKryEditorGrid::paintEvent(event);
  // The marker is drawn after every cell, so it stays on top.
  if (!FWorkingPoint->Visible()) return;
  if (FColReferences->Type() != rtData && FRowReferences->Type() != rtData) return;
  QPainter painter(viewport());
  DrawMarker(painter);
}

// Gives the area to repaint for a marker centred on the pixel. DrawMarker() passes a rectangle of
// 2 * radius, but the outline reaches one pixel further: a radius of 4 covers 9 pixels.
QRect TKryGrid::MarkerRect(QPoint pixel) const {
  if (FWorkingPoint->CustomDrawing()) {
    const QSize size = FWorkingPoint->Glyph().size();
    return {pixel.x() - size.width() / 2, pixel.y() - size.height() / 2, size.width(),
            size.height()};
  }
  const int radius = FWorkingPoint->Dimension();
  return {pixel.x() - radius, pixel.y() - radius, 2 * radius + 1, 2 * radius + 1};
}

void TKryGrid::DrawMarker(QPainter& painter) const {
  if (FWorkingPoint->CustomDrawing()) {
    if (!FWorkingPoint->Glyph().isNull())
      painter.drawPixmap(MarkerRect(FPointPixel).topLeft(), FWorkingPoint->Glyph());
    return;
  }
  painter.setBrush(FWorkingPoint->GetColor(1));
  painter.setPen(Qt::black);
  const int radius = FWorkingPoint->Dimension();
  painter.drawEllipse(
      QRect(FPointPixel.x() - radius, FPointPixel.y() - radius, 2 * radius, 2 * radius));
}

QString TKryGrid::GetEditText(int col, int row) {
  double value = 0;
  if (!ReadElement(row - FixedRows(), col - FixedCols(), value)) return {};
  return FormatDataNumber(value, FDataFormat);
}

void TKryGrid::SetEditText(int col, int row, const QString& text) {
  if (FData != nullptr && !FData->ReadOnly) {
    // A text that is no number changes nothing.
    if (const std::optional<double> value = TextToFloat(text, UserDecimalSeparator()))
      FData->SetElementValue(row - FixedRows(), col - FixedCols(), *value);
  }
  // The cell is redrawn even after a rejected text, so that it shows the stored value again.
  InvalidateCell(col, row);
}

bool TKryGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (FData != nullptr && FData->ReadOnly) return false;
  return TKryEditorGrid::edit(index, trigger, event);
}

// A heading opens the reference dialog for its axis, a data cell the value dialog, and the corner
// nothing. The base handler runs first, so a cell editor that is already open keeps the value
// dialog shut.
void TKryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  TKryEditorGrid::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const auto [col, row] = MouseToCell(event->position().toPoint());
  if (col < 0) return;
  const bool fixedCol = col < FixedCols();
  const bool fixedRow = row < FixedRows();
  if (fixedCol && fixedRow) return;
  if (fixedRow)
    EditRiferimentiMappa(true);
  else if (fixedCol)
    EditRiferimentiMappa(false);
  else if (!Editing())
    EditValoriMappa();
}

// With 10 as the value, an element of 50 becomes 10 in absolute mode, 60 in relative mode and 50 *
// (10 * 0.01 + 1) = 55 in percent mode. An unreadable element is skipped in the last two, which
// need its old value, but absolute mode still writes it.
void TKryGrid::ModificaValoriMappa(double value, ModifyMode mode) {
  const THourGlass wait;
  const TGridRect block = Selection();
  for (int row = block.Top; row <= block.Bottom; ++row) {
    for (int col = block.Left; col <= block.Right; ++col) {
      const int r = row - FixedRows();
      const int c = col - FixedCols();
      double element = 0;
      const bool read = ReadElement(r, c, element);
      if (mode == mmAbsolute)
        element = value;
      else if (!read)
        continue;
      else if (mode == mmRelative)
        element += value;
      else
        element *= value * 0.01 + 1;
      if (FData != nullptr) FData->SetElementValue(r, c, element);
      InvalidateCell(col, row);
    }
  }
  Repaint();
}

// A single cell starts in absolute mode with its own value. A larger block starts in relative mode
// with 0, so confirming at once adds nothing.
void TKryGrid::EditValoriMappa() {
  if (FData == nullptr || FData->ReadOnly) return;
  TFormModMappa& dialog = ValueDialog();
  const TGridRect block = Selection();
  const bool single = block.Left == block.Right && block.Top == block.Bottom;
  dialog.SetDouble(single ? Element(block.Top - FixedRows(), block.Left - FixedCols()) : 0);
  dialog.SetItemIndex(single ? mmAbsolute : mmRelative);
  dialog.EditValore->setFocus();
  dialog.EditValore->selectAll();
  if (dialog.exec() != QDialog::Accepted) return;
  // The old elements are collected before they are overwritten, and under data indexes, so showing
  // or hiding a heading later does not shift them for Undo().
  TUndoEntry entry{block, {}};
  for (int row = block.Top; row <= block.Bottom; ++row)
    for (int col = block.Left; col <= block.Right; ++col)
      entry.Cells.push_back(
          {col - FixedCols(), row - FixedRows(), Element(row - FixedRows(), col - FixedCols())});
  PushUndo(std::move(entry));
  ModificaValoriMappa(dialog.GetDouble(), dialog.Mode);
}

// With 8 entries stored, one goes to leave 7 before the new one is added.
void TKryGrid::PushUndo(TUndoEntry entry) {
  // At most 8 changes are kept; the oldest goes first.
  while (FUndo.size() > 7) FUndo.erase(FUndo.begin());
  FUndo.push_back(std::move(entry));
  FUndoAvailable = true;
}

void TKryGrid::Undo() {
  if (!FUndoAvailable || FUndo.empty()) return;
  const THourGlass wait;
  // This refers into FUndo, so pop_back() has to wait until the cells are written back.
  const TUndoEntry& entry = FUndo.back();
  for (auto cell = entry.Cells.rbegin(); cell != entry.Cells.rend(); ++cell) {
    if (FData != nullptr) FData->SetElementValue(cell->Row, cell->Col, cell->Previous);
    InvalidateCell(cell->Col + FixedCols(), cell->Row + FixedRows());
  }
  FUndo.pop_back();
  FUndoAvailable = !FUndo.empty();
  Repaint();
}

void TKryGrid::EraseUndoHistory() {
  FUndo.clear();
  FUndoAvailable = false;
}

// Offers one numeric field per reference value. The vector is written after the dialog is
// accepted, so cancelling leaves it unchanged.
void TKryGrid::EditRiferimentiMappa(bool columns) {
  TGridReference& reference = columns ? *FColReferences : *FRowReferences;
  TKryVector* vector = reference.Data();
  if (reference.Type() != rtData || vector == nullptr || vector->ReadOnly) return;
  const QStringList& texts = reference.MsgStrings;
  TFormRiferimenti dialog(this);
  dialog.SortType = reference.SortType;
  dialog.SortErrorText = MsgValue(texts, QStringLiteral("SortError"));
  dialog.setWindowTitle(MsgValue(texts, QStringLiteral("Caption")));
  dialog.LabelTitolo->setText(MsgValue(texts, QStringLiteral("RefTitle")));
  dialog.ButtonOk->setText(MsgValue(texts, QStringLiteral("ButtonOk")));
  dialog.ButtonAnnulla->setText(MsgValue(texts, QStringLiteral("ButtonCancel")));
  if (FReferenceMessages) dialog.SetMessageHandler(FReferenceMessages);
  const int count = vector->GetArrayDimension();
  std::vector<TNumericEdit*> edits;
  QWidget* box = dialog.BoxContents();
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(
        MsgValue(texts, QStringLiteral("RefLabel")) + u' ' + QString::number(i + 1), box);
    label->move(16, 32 * i + 20);
    auto* edit = new TNumericEdit(box);
    // TFormRiferimenti::ReferenceEdit() finds the fields by this name, so prefix and zero-based
    // number must match there.
    edit->setObjectName(QStringLiteral("Edit") + QString::number(i));
    edit->setGeometry(88, 32 * i + 12, 60, edit->sizeHint().height());
    edit->SetValidation(false);
    // Either order of the limits is taken, whatever their signs.
    edit->SetLimit(2, vector->GetValueMin());
    edit->SetLimit(1, vector->GetValueMax());
    edit->SetLimit(2, vector->GetValueMin());
    edit->SetPrecision(vector->GetPrecision());
    double value = 0;
    if (!vector->GetElementValue(&value, i)) value = 0;
    edit->SetDouble(value);
    if (!edits.empty()) {
      edits.back()->SetNextControl(edit);
      edit->SetPrevControl(edits.back());
    }
    edits.push_back(edit);
  }
  box->resize(dialog.BoxRiferimenti->viewport()->width(), 32 * count + 20);
  // Must be set before exec(), because the order check on acceptance walks this many fields.
  dialog.ReferenceCount = count;
  if (dialog.exec() == QDialog::Accepted)
    for (int i = 0; i < count; ++i) vector->SetElementValue(i, edits[i]->GetDouble());
  Repaint();
}

}  // namespace reefdesk
