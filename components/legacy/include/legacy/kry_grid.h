// TKryGrid: the map editor. It shows and edits a matrix of the older data
// model with its two axes, the column references in the fixed top row and
// the row references in the fixed left column, and a marker at the working
// point that two live values place. Blocks of cells change through the value
// dialog (absolute, relative or percentage), by pasting text, or in place;
// the last 8 changes by dialog or paste can be undone. Cell (c, r) of the
// grid shows matrix element (r - FixedRows, c - FixedCols).
#pragma once

#include <QPoint>

#include <vector>

#include "legacy/editor_grid.h"
#include "legacy/grid_parts.h"

namespace reefdesk {

class TKryMatrix;
class TFormRiferimenti;

class TKryGrid : public TKryEditorGrid {
 public:
  explicit TKryGrid(QWidget* parent = nullptr);
  ~TKryGrid() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TKryMatrix* Data() const { return FData; }
  void SetMatrix(TKryMatrix* matrix);
  const QString& DataFormat() const { return FDataFormat; }
  void SetDataFormat(const QString& format);
  TGridReference* ColReferences() const { return FColReferences; }
  TGridReference* RowReferences() const { return FRowReferences; }
  TGridWorkingPoint* WorkingPoint() const { return FWorkingPoint; }

  // Sizes the grid to the matrix, with a fixed row and column for visible
  // references.
  void Refresh();
  // Changes every selected cell by the value as the mode says.
  void ModificaValoriMappa(double value, ModifyMode mode);
  void EditValoriMappa() override;
  // The reference dialog of the column (true) or row (false) references.
  void EditRiferimentiMappa(bool columns);
  // Who shows the reference dialog's refusals (a message box unless set).
  void SetReferenceMessageHandler(std::function<void(const QString&, const QString&)> handler) {
    FReferenceMessages = std::move(handler);
  }

  // axis 1 sets X, any other Y; the working point follows.
  void SetCursorPosition(int axis, double value);
  void CalcolaCoordinateWorkPoint();
  double GetInterpolatedValue() const;
  QPoint WorkingPointPixel() const { return FPointPixel; }
  int ActiveCol() const { return FActiveCol; }
  int ActiveRow() const { return FActiveRow; }

  void Copy() const;
  void Paste();
  void Undo();
  bool CanUndo() const { return FUndoAvailable; }
  void EraseUndoHistory();
  int UndoCount() const { return static_cast<int>(FUndo.size()); }

  void EstendiSelezioneRiga() { EstendiRaggioSelezione(1); }
  void EstendiSelezioneColonna() { EstendiRaggioSelezione(2); }
  void EstendiSelezioneRadialmente() { EstendiRaggioSelezione(0); }

  void DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                TGridDrawState state) override;
  // What a cell shows: the measure unit in the corner, the references in
  // the fixed row and column, the matrix elements in the others.
  QString CellText(int col, int row) const override;

  // The in-place editor's text of a cell and what it writes back.
  QString GetEditText(int col, int row);
  void SetEditText(int col, int row, const QString& text);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  struct TUndoCell {
    int Col;
    int Row;
    double Previous;
  };
  struct TUndoEntry {
    TGridRect Block;
    std::vector<TUndoCell> Cells;
  };

  // The element at a matrix position; 0 when it cannot be read.
  double Element(int row, int col) const;
  bool ReadElement(int row, int col, double& value) const;
  void PushUndo(TUndoEntry entry);
  void EstendiRaggioSelezione(int mode);
  void ChangeDimensions(int cols, int rows);
  void DataChanged(quintptr datum);
  QRect MarkerRect(QPoint pixel) const;
  void DrawMarker(QPainter& painter) const;
  void DataGone();

  TAlignment FAlignment = taCenter;
  TKryMatrix* FData = nullptr;
  QMetaObject::Connection FDataWatch;
  QString FDataFormat;
  TGridReference* FColReferences;
  TGridReference* FRowReferences;
  TGridWorkingPoint* FWorkingPoint;
  std::function<void(const QString&, const QString&)> FReferenceMessages;
  double FX = 0;
  double FY = 0;
  double FLastX = 0;
  double FLastY = 0;
  int FRepeats = 0;
  QPoint FPointPixel;
  int FActiveCol = 0;
  int FActiveRow = 0;
  std::vector<TUndoEntry> FUndo;
  bool FUndoAvailable = false;
};

}  // namespace reefdesk
