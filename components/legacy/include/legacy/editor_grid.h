// What the map and vector editors share on top of the draw grid: their
// resizer, the focus chain that the arrow keys follow out of the grid, the
// value dialog with its texts, the in-place editing switch, the number texts
// of the cells, and the sizing rules that keep the cells filling the grid
// (and their proportions while the user resizes it through the resizer).
#pragma once

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "LabelPlacement.h"
#include "draw_grid.h"
#include "legacy/component_resizer.h"
#include "legacy/map_value_dialog.h"

namespace reefdesk {

// The cells of an editor grid: their in-place text comes from the grid and
// goes back to it once the in-place editor closes.
class TEditorGridModel : public TDrawGridModel {
 public:
  using TDrawGridModel::TDrawGridModel;

  std::function<QString(int col, int row)> EditText;
  std::function<void(int col, int row, const QString& text)> WriteText;
  bool Editable = false;

  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class TKryEditorGrid : public TDrawGrid {
 public:
  explicit TKryEditorGrid(QWidget* parent);
  ~TKryEditorGrid() override;

  TResizer* Resizer() const { return FResizer; }

  bool AutoSize() const { return FAutoSize; }
  // True also turns the scroll bars off and fits the cells to the grid.
  void SetAutoSize(bool autoSize);
  QWidget* NextControl() const { return FNext; }
  QWidget* PrevControl() const { return FPrev; }
  void SetNextControl(QWidget* control) { FNext = control; }
  void SetPrevControl(QWidget* control) { FPrev = control; }
  bool ArrowMoveFocus = true;
  // The cells are edited in place (Return and double clicks then no longer
  // open the value dialog).
  bool Editing() const { return FEditing; }
  void SetEditing(bool editing);

  // name=value lines for the value dialog's texts (Caption, ButtonOk,
  // ButtonCancel, GroupMode, Mode1, Mode2, Mode3).
  const QStringList& MsgStrings() const { return FMsgStrings; }
  void SetMsgStrings(const QStringList& lines);
  // Applies MsgStrings to the value dialog when it exists.
  void InitModifyDialog();
  // The value dialog, made on first use.
  TFormModMappa& ValueDialog();
  bool HasValueDialog() const { return FValueDialog != nullptr; }

  // The named control when it can take the focus, else the tab order.
  void FocusNextControl() { MoveFocus(true); }
  void FocusPrevControl() { MoveFocus(false); }

  // FloatToStr of the value with an empty format, else FormatFloat.
  static QString FormatDataNumber(double value, const QString& format);
  // The value of a "name=value" line of the list; empty when none.
  static QString MsgValue(const QStringList& lines, const QString& name);

  // Opens the value dialog for the selection.
  virtual void EditValoriMappa() = 0;

  // The sizing rules: the cells fill the client area, by the proportions
  // stored at the start of a resize by the user, else evenly; with fit the
  // client area takes the cells' size instead.
  void AdjustColWidths(bool fit) { AdjustAxis(true, fit ? TAdjustKind::Fit : TAdjustKind::Fill); }
  void AdjustRowHeights(bool fit) { AdjustAxis(false, fit ? TAdjustKind::Fit : TAdjustKind::Fill); }
  // The cells scale with the client area.
  void ExpandColWidths() { AdjustAxis(true, TAdjustKind::Expand); }
  void ExpandRowHeights() { AdjustAxis(false, TAdjustKind::Expand); }
  void StoreColProportions();
  void StoreRowProportions();
  void DeleteColProportions() { FColProportions.clear(); }
  void DeleteRowProportions() { FRowProportions.clear(); }
  bool Resizing() const { return FResizing; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void SizeChanged() override;
  // A cell's text, centred vertically and placed by the alignment 2 pixels
  // in from the sides.
  static void DrawCellText(QPainter& painter, const QRect& rect, const QString& text,
                           TAlignment alignment);
  // The repaint of the whole grid.
  void Repaint() { viewport()->update(); }
  TEditorGridModel& EditorModel() { return static_cast<TEditorGridModel&>(GridModel()); }

 private:
  // One axis of the sizing rules.
  struct TAxis {
    int Count;
    int Client;
    int LineSpace;
    std::vector<int> Sizes;
  };
  // Fit: the client area takes the cells' size; Fill: the cells share the
  // client area (by the stored proportions); Expand: they scale with it.
  enum class TAdjustKind { Fit, Fill, Expand };
  void AdjustAxis(bool columns, TAdjustKind kind);
  TAxis ColAxis() const;
  TAxis RowAxis() const;
  bool CanAdjust() const;
  // The sizes for the client extent, and the client extent they need when
  // the first cell would fall below its minimum.
  static int FillAxis(TAxis& axis, std::vector<double>& proportions, bool expand);
  void ApplyCols(const TAxis& axis, int client);
  void ApplyRows(const TAxis& axis, int client);
  void MoveFocus(bool forward);

  TResizer* FResizer;
  bool FAutoSize = true;
  bool FEditing = false;
  bool FAdjusting = false;
  bool FResizing = false;
  QPointer<QWidget> FNext;
  QPointer<QWidget> FPrev;
  QStringList FMsgStrings;
  std::unique_ptr<TFormModMappa> FValueDialog;
  std::vector<double> FColProportions;
  std::vector<double> FRowProportions;
};

}  // namespace reefdesk
