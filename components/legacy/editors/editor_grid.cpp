/*
 * Shows and edits a table of cells whose sizes can follow the client area. Cell text goes through
 * the EditText and WriteText callbacks of the model. For the layout, ColAxis and RowAxis copy the
 * sizes into a TAxis, FillAxis computes new ones, and ApplyCols and ApplyRows write them back, so
 * both directions share one calculation. FAdjusting blocks nested layouts, and between the start
 * and end messages of a resize the stored proportions steer the result.
 */
#include "legacy/editor_grid.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <numeric>

#include "FocusChain.h"
#include "FormatFloat.h"
#include "NumberText.h"
#include "datamodel/transformations.h"
#include "legacy/data_messages.h"

namespace reefdesk {

namespace {

// The narrowest a column and the lowest a row may become.
constexpr int kMinimumCell = 5;

// Sets the flag for as long as it lives, also when the work throws.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagGuard() { FFlag = false; }
  // A copy would clear the flag while the first guard is still at work.
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

QVariant TEditorGridModel::data(const QModelIndex& index, int role) const {
  // The callbacks take the column first, the reverse of Qt's usual row and column order.
  if (role != Qt::EditRole || !EditText || !Contains(index.column(), index.row())) return {};
  return EditText(index.column(), index.row());
}

bool TEditorGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !WriteText || !Contains(index.column(), index.row())) return false;
  WriteText(index.column(), index.row(), value.toString());
  InvalidateCell(index.column(), index.row());
  return true;
}

Qt::ItemFlags TEditorGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = TDrawGridModel::flags(index);
  if (Editable && flags.testFlag(Qt::ItemIsEnabled)) flags |= Qt::ItemIsEditable;
  return flags;
}

TKryEditorGrid::TKryEditorGrid(QWidget* parent)
    : TDrawGrid(parent, new TEditorGridModel(0, 0)), FResizer(new TResizer(this, this)) {
  FResizer->SetResizingMode(FResizer->ResizingMode() | TResizingKind::raVertical |
                            TResizingKind::raCorner);
  SetRangeSelect(true);
  SetAutoSize(true);
}

TKryEditorGrid::~TKryEditorGrid() = default;

// Scroll bars are dropped because the cells are made to fill the client area. Switching off leaves
// the sizes and the scroll bars as they are.
void TKryEditorGrid::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  if (!autoSize) return;
  SetScrollBars(TScrollStyle::ssNone);
  AdjustColWidths(false);
  AdjustRowHeights(false);
}

void TKryEditorGrid::SetEditing(bool editing) {
  FEditing = editing;
  // The model's flag lets a cell take an editor and the triggers decide what opens it, so both
  // have to change together.
  EditorModel().Editable = editing;
  setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
  GridModel().InvalidateAll();
}

void TKryEditorGrid::SetMsgStrings(const QStringList& lines) {
  FMsgStrings = lines;
  InitModifyDialog();
}

QString TKryEditorGrid::MsgValue(const QStringList& lines, const QString& name) {
  for (const QString& line : lines) {
    const qsizetype equals = line.indexOf(u'=');
    // The first match wins and only the first equals sign splits, so "Caption=A=B" gives "A=B".
    if (equals >= 0 && line.left(equals) == name) return line.mid(equals + 1);
  }
  return {};
}

void TKryEditorGrid::InitModifyDialog() {
  // The dialog is made on first use. Strings set earlier wait in FMsgStrings until ValueDialog
  // calls this; later ones are applied at once.
  if (!FValueDialog) return;
  TFormModMappa& dialog = *FValueDialog;
  for (const QString& line : FMsgStrings) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    const QString name = line.left(equals);
    const QString value = line.mid(equals + 1);
    if (name == u"Caption")
      dialog.setWindowTitle(value);
    else if (name == u"ButtonOk")
      dialog.ButtonOK->setText(value);
    else if (name == u"ButtonCancel")
      dialog.ButtonAnnulla->setText(value);
    else if (name == u"GroupMode")
      dialog.GroupModalita->setTitle(value);
    else if (name == u"Mode1")
      dialog.ModeItems[0]->setText(value);
    else if (name == u"Mode2")
      dialog.ModeItems[1]->setText(value);
    else if (name == u"Mode3")
      dialog.ModeItems[2]->setText(value);
  }
}

TFormModMappa& TKryEditorGrid::ValueDialog() {
  if (!FValueDialog) {
    FValueDialog = std::make_unique<TFormModMappa>(this);
    InitModifyDialog();
  }
  return *FValueDialog;
}

QString TKryEditorGrid::FormatDataNumber(double value, const QString& format) {
  return format.isEmpty() ? FloatToText(value, UserDecimalSeparator()) : FormatFloat(format, value);
}

void TKryEditorGrid::MoveFocus(bool forward) {
  QWidget* named = forward ? FNext : FPrev;
  // A named neighbour that cannot take the focus is passed over in favour of the normal tab order.
  if (named != nullptr && CanTakeFocus(named))
    named->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  else
    QWidget::focusNextPrevChild(forward);  // the view's own would move the current cell
}

void TKryEditorGrid::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!FEditing && state() != QAbstractItemView::EditingState) {
        event->accept();
        EditValoriMappa();
        return;
      }
      break;
    case Qt::Key_Up:
      // FixedRows() is also the index of the first row after the fixed ones, so Up leaves the grid
      // only from the top movable row. With Shift the key stays with the base class.
      if (ArrowMoveFocus && Row() == FixedRows() && !shift) {
        event->accept();
        FocusPrevControl();
        return;
      }
      break;
    case Qt::Key_Down:
      if (ArrowMoveFocus && Row() == RowCount() - 1 && !shift) {
        event->accept();
        FocusNextControl();
        return;
      }
      break;
    default:
      break;
  }
  TDrawGrid::keyPressEvent(event);
}

bool TKryEditorGrid::event(QEvent* event) {
  if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
    if (message->Message() == WM_STARTRESIZING) {
      FResizing = true;
      // Taken before the resizing proper, so that each step is computed from the original shares
      // and rounding does not add up.
      StoreColProportions();
      StoreRowProportions();
      return true;
    }
    if (message->Message() == WM_ENDRESIZING) {
      FResizing = false;
      DeleteColProportions();
      DeleteRowProportions();
      return true;
    }
  }
  return TDrawGrid::event(event);
}

TKryEditorGrid::TAxis TKryEditorGrid::ColAxis() const {
  TAxis axis{ColCount(), ClientWidth(), ColCount() * GridLineWidth(), {}};
  for (int col = 0; col < ColCount(); ++col) axis.Sizes.push_back(ColWidths(col));
  return axis;
}

TKryEditorGrid::TAxis TKryEditorGrid::RowAxis() const {
  TAxis axis{RowCount(), ClientHeight(), RowCount() * GridLineWidth(), {}};
  for (int row = 0; row < RowCount(); ++row) axis.Sizes.push_back(RowHeights(row));
  return axis;
}

bool TKryEditorGrid::CanAdjust() const {
  // No layout before the widget's window exists, nor from inside another layout, where setting a
  // size can lead back here through resizeEvent.
  return FAutoSize && !FAdjusting && testAttribute(Qt::WA_WState_Created);
}

// Sizes cells 1 and up, then gives cell 0 the rest less one pixel. With 3 cells, a client size of
// 103 and 3 pixels of lines, 100 are available: expanding 80, 60, 60 uses the factor 0.5 and gives
// 39, 30, 30, while an even split gives 33 each. Returns the client size needed, which differs
// from the present one only if cell 0 would come out too small.
int TKryEditorGrid::FillAxis(TAxis& axis, std::vector<double>& proportions, bool expand) {
  if (axis.Count == 0) return axis.Client;
  const int available = axis.Client - axis.LineSpace;
  const double sum = std::accumulate(axis.Sizes.begin(), axis.Sizes.end(), 0.0);
  // Proportions kept for another number of cells no longer fit them: the
  // cells share the room evenly instead.
  if (!proportions.empty() && proportions.size() != axis.Sizes.size()) proportions.clear();
  // Cells that are all of size zero cannot be scaled; the factor 0 then leaves them to the minimum
  // size.
  const double factor = sum > 0 ? (axis.Client - axis.Count) / sum : 0;
  int others = 0;
  for (int i = 1; i < axis.Count; ++i) {
    int& size = axis.Sizes[static_cast<std::size_t>(i)];
    if (expand)
      size = TruncateTowardZero(size * factor);
    else if (!proportions.empty())
      size = TruncateTowardZero(available * proportions[static_cast<std::size_t>(i)] + 0.5);
    else
      size = available / axis.Count;
    size = std::max(size, kMinimumCell);
    others += size;
  }
  axis.Sizes[0] = available - others - 1;
  if (axis.Sizes[0] >= kMinimumCell) return axis.Client;
  // A client size of 15 with 3 cells and 3 pixels of lines leaves 12: in an even split the cells
  // become 5 each and the result is 19, so the client area has to grow.
  axis.Sizes[0] = kMinimumCell;
  return axis.LineSpace + others + kMinimumCell + 1;
}

void TKryEditorGrid::ApplyCols(const TAxis& axis, int client) {
  for (int col = 0; col < axis.Count; ++col)
    SetColWidths(col, axis.Sizes[static_cast<std::size_t>(col)]);
  if (client != ClientWidth()) SetClientWidth(client);
}

void TKryEditorGrid::ApplyRows(const TAxis& axis, int client) {
  for (int row = 0; row < axis.Count; ++row)
    SetRowHeights(row, axis.Sizes[static_cast<std::size_t>(row)]);
  if (client != ClientHeight()) SetClientHeight(client);
}

void TKryEditorGrid::AdjustAxis(bool columns, TAdjustKind kind) {
  if (!CanAdjust()) return;
  // Covers both axes: setting column widths may resize the widget, and a row layout started by
  // that is refused too.
  const TFlagGuard adjusting(FAdjusting);
  TAxis axis = columns ? ColAxis() : RowAxis();
  const int sum = std::accumulate(axis.Sizes.begin(), axis.Sizes.end(), 0);
  if (axis.Client - axis.LineSpace == sum) return;
  // Fit leaves the cells alone and sizes the client area around them; the other kinds do the
  // reverse.
  if (kind == TAdjustKind::Fit) {
    if (columns)
      SetClientWidth(axis.LineSpace + sum);
    else
      SetClientHeight(axis.LineSpace + sum);
    return;
  }
  const int client =
      FillAxis(axis, columns ? FColProportions : FRowProportions, kind == TAdjustKind::Expand);
  if (columns)
    ApplyCols(axis, client);
  else
    ApplyRows(axis, client);
}

void TKryEditorGrid::StoreColProportions() {
  const double room = ClientWidth() - ColCount() * GridLineWidth();
  FColProportions.clear();
  // Without room no shares are kept, and FillAxis then splits evenly. A column of 30 in a room of
  // 120 is kept as 0.25.
  if (room <= 0) return;
  for (int col = 0; col < ColCount(); ++col) FColProportions.push_back(ColWidths(col) / room);
}

void TKryEditorGrid::StoreRowProportions() {
  const double room = ClientHeight() - RowCount() * GridLineWidth();
  FRowProportions.clear();
  if (room <= 0) return;
  for (int row = 0; row < RowCount(); ++row) FRowProportions.push_back(RowHeights(row) / room);
}

void TKryEditorGrid::resizeEvent(QResizeEvent* event) {
  TDrawGrid::resizeEvent(event);
  if (FResizing) {
    AdjustColWidths(false);
    AdjustRowHeights(false);
  } else {
    ExpandRowHeights();
    ExpandColWidths();
  }
}

void TKryEditorGrid::ColWidthsChanged() { AdjustColWidths(true); }
void TKryEditorGrid::RowHeightsChanged() { AdjustRowHeights(true); }

void TKryEditorGrid::SizeChanged() {
  AdjustColWidths(false);
  AdjustRowHeights(false);
}

void TKryEditorGrid::DrawCellText(QPainter& painter, const QRect& rect, const QString& text,
                                  TAlignment alignment) {
  const QFontMetrics metrics(painter.font());
  const int width = metrics.horizontalAdvance(text);
  // Centred unless a case below applies: in a rect that starts at 0 and is 50 wide, a text of 20
  // starts at 15, or at 28 when right-justified.
  int x = (rect.width() - width) / 2 + rect.left();
  if (alignment == taLeftJustify) x = rect.left() + 2;
  if (alignment == taRightJustify) x = rect.left() + rect.width() - width - 2;
  const int y = (rect.height() - metrics.height()) / 2 + rect.top();
  // drawText with a point puts the baseline there, hence the ascent.
  painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

}  // namespace reefdesk
