// The output grid StringGridUscite of the unit sheet: its drawing, its
// selection of one column and a range of rows, its popup, and the manual and
// blackout actions on the selected outputs.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "blackout_programs.h"
#include "form_black_out.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "output_items.h"
#include "powerunits_page.h"
#include "state_images.h"

namespace reefdesk {

using namespace powerunits;

namespace {

constexpr int kTextTop = 2;
constexpr int kNoProgramText = 463;
constexpr int kBlackoutCaption = 457;

// Bit of output in the byte that holds it.
int OutputBit(int output) { return 1 << (output % 8); }
// Output 10 lies in byte 10 / 8 = 1 under the mask 1 << (10 % 8) = 4. Outputs 2 and 10 share that
// mask and differ only in the byte, so both values are needed.
int OutputByte(int output) { return output / 8; }

// The output's bit of a power unit's vector item.
bool VectorBit(TMsBaseData& item, int output) {
  return IsLoadedElement(item, OutputByte(output)) &&
         (static_cast<int>(item.GetVectorElement(OutputByte(output))) & OutputBit(output)) != 0;
}

// The controller matrix item holds the byte of output in the unit entry's row.
bool HasMatrixElement(TMsBaseData& item, int unit, int output) {
  // Dimension Y counts unit entries and dimension X the bytes of a row. A unit index of -1, or an
  // output past the row's last byte, is refused before MatrixBit or ChangeOutputBit touches the
  // element.
  return item.GetDevice() != nullptr && item.GetLoaded() && unit >= 0 &&
         unit < item.GetDetectedDimensionY() && OutputByte(output) < item.GetDetectedDimensionX();
}

// The output's bit of a controller matrix item, in the unit entry's row.
bool MatrixBit(TMsBaseData& item, int unit, int output) {
  if (!HasMatrixElement(item, unit, output)) return false;
  return (static_cast<int>(item.GetMatrixElement(unit, OutputByte(output))) & OutputBit(output)) !=
         0;
}

// Changes one output's bit and keeps the other seven. For output 2 the mask is 4: setting it in
// the value 1 gives 5, and clearing it in 5 gives 1.
int WithBit(int value, int output, bool set) {
  return set ? value | OutputBit(output) : value & ~OutputBit(output);
}

}  // namespace

TBlackoutForm TPowerUnitPage::BlackoutForm() {
  return DataModule().ProgrammiBlackOut->GetDefined() ? TBlackoutForm::Programs
                                                      : TBlackoutForm::Bits;
}

// Takes a zero-based output. Matrix items are read in the row of the current unit entry, vector
// items by the output alone. Only the fields of the current blackout form are read; those of the
// other form keep their false defaults.
TOutputBits TPowerUnitPage::ReadOutputBits(int output) {
  THydroDataModule& module = DataModule();
  const int unit = module.FPowerUnitIndex;
  TOutputBits bits;
  bits.Manual = MatrixBit(*module.UsciteManuale, unit, output);
  bits.ManualOn = MatrixBit(*module.StatoUsciteManuale, unit, output);
  bits.Summer = VectorBit(*module.UsciteEstivo, output);
  bits.SummerOn = VectorBit(*module.StatoUsciteEstivo, output);
  if (BlackoutForm() == TBlackoutForm::Programs) {
    bits.HasProgram = module.FindBlackoutProgram(unit, output) >= 0;
    bits.HeldByProgram = bits.HasProgram && module.IsOutputInBlackout(output);
  } else {
    bits.Blackout = VectorBit(*module.UsciteBlackOut, output);
    bits.InBlackout = VectorBit(*module.UsciteInBlackOut, output);
    bits.BlackoutState = VectorBit(*module.StatoUsciteBlackOut, output);
  }
  return bits;
}

TCellPicture TPowerUnitPage::OutputCellPicture(int col, int row) {
  if (!UnitSelected() || row < 1 || row > FShownOutputs) return {};
  // The qualified name is needed, as the member of the same name would hide the free function. Row
  // 1 is output 0, because row 0 holds the headers.
  return powerunits::OutputCellPicture(col, BlackoutForm(), ReadOutputBits(row - 1));
}

// Paints the whole cell, since the grid's own drawing is off: background first, then picture, then
// text, each over the last. Fixed cells stop after their caption.
void TPowerUnitPage::DrawOutputCell(QPainter& painter, int col, int row, const QRect& rect,
                                    TGridDrawState) {
  const QString text = FGrid->Cells(col, row);
  if (col < FGrid->FixedCols() || row < FGrid->FixedRows()) {
    painter.fillRect(rect, ToQColor(FGrid->FixedColor()));
    painter.setPen(ToQColor(clWindow));
    painter.drawText(rect, Qt::AlignCenter, text);
    return;
  }
  const bool selected = col == FGrid->Col() && row >= SelectionTop() && row <= SelectionBottom() &&
                        row <= FShownOutputs;
  QColor font = FGrid->palette().color(QPalette::Text);
  if (selected) {
    const bool active = FGrid->hasFocus();
    const QColor fill = ToQColor(active ? kSelectionColor : clInactiveCaption);
    if (active) font = ToQColor(FGrid->Color());
    if (row == FGrid->Row()) {
      painter.fillRect(rect, fill);
    } else {
      painter.setPen(Qt::black);
      painter.setBrush(fill);
      // With a one-pixel pen, drawRect reaches one pixel past the rectangle's size, so it is
      // shrunk to keep the border inside the cell. The current row has no border, which sets it
      // apart within the range.
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
  } else {
    painter.fillRect(rect, ToQColor(row > FShownOutputs ? cl3DLight : FGrid->Color()));
  }
  const TCellPicture picture = OutputCellPicture(col, row);
  if (picture.Picture >= 0)
    ImageListSmall().DrawCentred(painter, rect, picture.Picture, picture.Enabled);
  painter.setPen(font);
  painter.drawText(rect.adjusted(0, kTextTop, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
}

void TPowerUnitPage::RepaintOutputs() { FGrid->viewport()->update(); }

// Sets the current cell and the anchor of the range. A target outside the output rows or state
// columns leaves the selection as it was, so callers can pass on mouse and key results unchecked.
void TPowerUnitPage::SelectCells(int col, int row, int anchor) {
  if (row < 1 || row > FShownOutputs || col < ocManual || col > ocBlackout) return;
  // The test above ensures that FShownOutputs is at least 1, which std::clamp needs for valid
  // bounds. An anchor of 8 with four outputs shown becomes 4.
  FAnchorRow = std::clamp(anchor, 1, FShownOutputs);
  FGrid->SetCurrentCell(col, row);
  RepaintOutputs();
}

bool TPowerUnitPage::GridMouse(QMouseEvent& event) {
  const auto [col, row] = FGrid->MouseToCell(event.position().toPoint());
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      FGrid->setFocus(Qt::MouseFocusReason);
      if (event.button() == Qt::RightButton) {
        // A right press inside the range keeps it, so that the popup acts on all its rows;
        // elsewhere the pressed cell is selected first.
        const bool inside =
            col == FGrid->Col() && row >= SelectionTop() && row <= SelectionBottom();
        if (!inside) SelectCells(col, row, row);
        if (row >= 1 && row <= FShownOutputs && col >= ocManual)
          FPopupUscite->popup(event.globalPosition().toPoint());
      } else if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        SelectCells(FGrid->Col(), row, FAnchorRow);
      } else {
        SelectCells(col, row, row);
      }
      return true;
    case QEvent::MouseMove:
      // Dragging keeps column and anchor and moves only the current row, so the range stays in one
      // column even when the pointer strays sideways.
      if (event.buttons().testFlag(Qt::LeftButton)) SelectCells(FGrid->Col(), row, FAnchorRow);
      return true;
    case QEvent::MouseButtonDblClick:
      // A header of a state column selects every output of that column.
      if (row == 0 && col >= ocManual && col <= ocBlackout && FShownOutputs > 0)
        SelectCells(col, FShownOutputs, 1);
      return true;
    default:
      return false;
  }
}

bool TPowerUnitPage::GridKey(QKeyEvent& event) {
  const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
  const int col = FGrid->Col();
  const int row = FGrid->Row();
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PopupAtCell(*FPopupUscite, *FGrid, col, std::min(SelectionBottom(), FShownOutputs));
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // At the first or last output the step leads outside the rows, which SelectCells refuses;
      // the key still counts as handled.
      const int next = row + (event.key() == Qt::Key_Up ? -1 : 1);
      SelectCells(col, next, shift ? FAnchorRow : next);
      return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
      // Moves across the columns only without Shift: a selection never
      // spans columns.
      if (shift) return true;
      int next = col + (event.key() == Qt::Key_Left ? -1 : 1);
      if (event.key() == Qt::Key_Home) next = ocManual;
      if (event.key() == Qt::Key_End) next = ocBlackout;
      SelectCells(next, row, row);
      return true;
    }
    default:
      return false;
  }
}

void TPowerUnitPage::PopupAtCell(QMenu& menu, TStringGrid& grid, int col, int row) {
  menu.popup(grid.viewport()->mapToGlobal(grid.CellRect(col, row).bottomRight()));
}

// Runs when the popup is about to show. The row count is inclusive: rows 2 to 4 give 4 - 2 + 1 =
// 3, and PopupItemsFor offers the blackout dialog only for a count of 1.
void TPowerUnitPage::PopupMenuUscitePopup() {
  const TPopupItems items =
      PopupItemsFor(FGrid->Col(), BlackoutForm(),
                    std::min(SelectionBottom(), FShownOutputs) - SelectionTop() + 1);
  PageAction("ActionBlackOutModify").setVisible(items.BlackOutModify);
  PageAction("ActionOutOn").setVisible(items.On);
  PageAction("ActionOutOff").setVisible(items.Off);
  QAction& restore = PageAction("ActionOutRestore");
  restore.setVisible(items.Restore);
  if (items.RestoreCaption > 0) restore.setText(Messages().Text(items.RestoreCaption));
}

void TPowerUnitPage::ManualAction(TManualAction action) {
  THydroDataModule& module = DataModule();
  if (!UnitSelected()) return;
  module.Ciabatta->SetSelectedAddress(module.FPowerUnitAddress);
  const int col = FGrid->Col();
  // After a change to a unit with fewer outputs the anchor can still lie below the last one, as
  // ShowPowerUnit resets the range only when the current row is too low. The limit keeps writes to
  // the outputs shown.
  const int bottom = std::min(SelectionBottom(), FShownOutputs);
  // In the programme form the column changes programmes, not bits. Restore does nothing here, and
  // the popup hides it for this form.
  if (col == ocBlackout && BlackoutForm() == TBlackoutForm::Programs) {
    outputs::TBlackoutItemTable table(*module.ProgrammiBlackOut);
    outputs::TBlackoutPrograms programs(table);
    for (int row = SelectionTop(); row <= bottom; ++row) {
      if (action == TManualAction::Off) {
        programs.DeleteAll(module.FPowerUnitIndex, row - 1);
      } else if (action == TManualAction::On &&
                 !programs.AddDefault(module.FPowerUnitIndex, row - 1)) {
        // The first refusal ends the loop with one message instead of one per row; outputs handled
        // before it keep their changes.
        Messages().Refuse(kNoProgramText, kBlackoutCaption);
        break;
      }
    }
  } else {
    for (int row = SelectionTop(); row <= bottom; ++row)
      for (const TBitChange change : ManualBitChanges(col, action))
        ChangeOutputBit(change, row - 1);
  }
  RepaintOutputs();
}

// Reads the byte, changes one bit and writes the byte back, so the neighbouring outputs keep
// theirs. A byte that is not loaded is skipped without a message, as there is no value to start
// from.
void TPowerUnitPage::ChangeOutputBit(TBitChange change, int output) {
  THydroDataModule& module = DataModule();
  const int unit = module.FPowerUnitIndex;
  // The two matrix cases return inside the switch and each of the others sets the pointer, so it
  // is not null below. A new TOutputBitItem needs its own case here.
  TMsBaseData* item = nullptr;
  switch (change.Item) {
    case TOutputBitItem::ManualState:
    case TOutputBitItem::Manual: {
      TMsBaseData& matrix = change.Item == TOutputBitItem::Manual ? *module.UsciteManuale
                                                                  : *module.StatoUsciteManuale;
      if (!HasMatrixElement(matrix, unit, output)) return;
      const int value = static_cast<int>(matrix.GetMatrixElement(unit, OutputByte(output)));
      matrix.SetMatrixElement(unit, OutputByte(output), WithBit(value, output, change.Set));
      return;
    }
    case TOutputBitItem::Summer:
      item = module.UsciteEstivo;
      break;
    case TOutputBitItem::SummerState:
      item = module.StatoUsciteEstivo;
      break;
    case TOutputBitItem::Blackout:
      item = module.UsciteBlackOut;
      break;
    case TOutputBitItem::InBlackout:
      item = module.UsciteInBlackOut;
      break;
    case TOutputBitItem::BlackoutState:
      item = module.StatoUsciteBlackOut;
      break;
  }
  if (!IsLoadedElement(*item, OutputByte(output))) return;
  const int value = static_cast<int>(item->GetVectorElement(OutputByte(output)));
  item->SetVectorElement(OutputByte(output), WithBit(value, output, change.Set));
}

void TPowerUnitPage::ActionBlackOutModifyExecute() {
  THydroDataModule& module = DataModule();
  if (!UnitSelected()) return;
  if (FGrid->Col() != ocBlackout || BlackoutForm() != TBlackoutForm::Programs) {
    RepaintOutputs();
    return;
  }
  const int unit = module.FPowerUnitIndex;
  const int output = SelectionTop() - 1;
  int entry = module.FindBlackoutProgram(unit, output);
  TFormBlackOut dialog(this, module);
  if (entry >= 0) {
    TMsBaseData& programs = *module.ProgrammiBlackOut;
    // Only the low 15 bits of the second field reach the dialog, so a stored 0x8005 appears as 5.
    dialog.SetForm({1, static_cast<int>(programs.GetVectorField(entry, 0)),
                    static_cast<int>(programs.GetVectorField(entry, 1)) & 0x7FFF});
  }
  if (module.Ui().RunModal(dialog) != QDialog::Accepted) {
    RepaintOutputs();
    return;
  }
  const THourGlassCursor hourGlass(module.Ui());
  // outputs::TBlackoutForm holds the dialog's values and is a different type from the enum
  // powerunits::TBlackoutForm compared above.
  const outputs::TBlackoutForm form = dialog.Form();
  // Mode 1 writes a programme over the existing entry or else into the first free one, and refuses
  // when there is none. Any other mode deletes the entry, if there was one.
  if (form.Mode == 1) {
    if (entry < 0) {
      outputs::TBlackoutItemTable table(*module.ProgrammiBlackOut);
      entry = outputs::TBlackoutPrograms(table).FirstFree();
    }
    if (entry >= 0)
      outputs::WriteFields(*module.ProgrammiBlackOut, entry,
                           outputs::BlackoutWrites(form, unit, output));
    else
      Messages().Refuse(kNoProgramText, kBlackoutCaption);
  } else if (entry >= 0) {
    module.DeleteBlackoutProgram(entry);
  }
  module.ReorderBlackoutProgram(entry);
  RepaintOutputs();
}

}  // namespace reefdesk
