/*
 * Lists the outlets one programme drives and lets the user pick one. Fill scans
 * UsciteProgrammiSensori, writes a row for each matching entry and leaves the entry, the raw
 * programma value and the row count behind as cell objects. The picture drawing and CurrentEntry
 * later work from those objects without reading the table again, so a change to the table shows up
 * after the next Fill.
 */
#include "sensor_outlet_grid.h"

#include <QKeyEvent>
#include <QPainter>

#include "caption_texts.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "output_reference.h"
#include "sensor_fields.h"
#include "sensor_program_rules.h"
#include "state_images.h"

namespace reefdesk {

namespace {

using namespace sensorpage;
using namespace sensor_fields;

constexpr int kPictureColumn = 2;
constexpr int kBelowImage = 5;
constexpr int kAboveImage = 6;
constexpr int kOnText = 120;
constexpr int kOffText = 121;

}  // namespace

TSensorOutletGrid::TSensorOutletGrid(const char* name, bool measuring, QWidget* parent)
    : TStringGrid(parent, measuring ? 4 : 3, 2), FMeasuring(measuring) {
  setObjectName(QString::fromLatin1(name));
  SetFixedCols(1);
  SetFixedRows(1);
  SetColWidths(0, 24);
  SetColWidths(1, 200);
  if (measuring) {
    SetColWidths(kPictureColumn, 80);
    // The handler captures nothing and takes the grid as an argument. Rows beyond the listed count
    // are skipped, so the blank row 1 of an empty list gets no picture.
    OnDrawCell = [](TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect,
                    TGridDrawState) {
      if (col != kPictureColumn || row < 1 || row > grid.Objects(0, 0)) return;
      const bool above = (grid.Objects(col, row) & kAboveReference) != 0;
      ImageListSmall().DrawCentred(painter, rect, above ? kAboveImage : kBelowImage);
    };
  }
}

void TSensorOutletGrid::Fill(THydroDataModule& module, int program, int currentOutput) {
  SetRowCount(2);
  // Row 1 survives the shrink to two rows, so its old texts and objects have to be cleared by hand
  // in case no outlet matches.
  for (int col = 0; col < ColCount(); ++col) {
    SetCells(col, 1, QString());
    SetObjects(col, 1, 0);
  }
  TMsBaseData& outlets = *module.UsciteProgrammiSensori;
  const int entries = LoadedElementCount(outlets);
  const int lastColumn = ColCount() - 1;
  int rows = 0;
  for (int entry = 0; entry < entries; ++entry) {
    const int programma = static_cast<int>(outlets.GetVectorField(entry, kProgramma));
    if (OutletProgram(programma) != program) continue;
    const int row = ++rows;
    // Starting from two rows, the first match fits into row 1; the second has row 2, which is not
    // below the count of 2, so the grid grows to 3.
    if (row >= RowCount()) SetRowCount(row + 1);
    const auto uscita = static_cast<std::uint8_t>(outlets.GetVectorField(entry, kUscita));
    // The names below are read through FPowerUnitAddress, so the outlet's unit is selected first.
    // This moves the module's selection, which is not put back afterwards.
    module.SelectPowerUnit(encodings::OutputReferenceUnit(uscita));
    module.SelectPowerUnitOutput(encodings::OutputReferenceOutput(uscita) + 1);
    SetCells(0, row, QString::number(row));
    SetObjects(0, row, entry);
    SetCells(1, row,
             module.GetDeviceName(module.FPowerUnitAddress, 0) + QStringLiteral(" - ") +
                 module.GetDeviceName(module.FPowerUnitAddress,
                                      encodings::OutputReferenceOutput(uscita) + 1));
    // The whole value is kept, not just the programme number, because the drawing tests its
    // kAboveReference bit.
    if (FMeasuring) SetObjects(kPictureColumn, row, programma);
    SetCells(lastColumn, row,
             UiText(*module.Translator, (programma & kSwitchOn) ? kOnText : kOffText));
    if (entry == currentOutput) SetCurrentCell(1, row);
  }
  SetObjects(0, 0, rows);
  viewport()->update();
}

// The range check matters because 0 is a valid entry: the blank row's object is also 0 and would
// otherwise pass for entry 0.
int TSensorOutletGrid::CurrentEntry() const {
  return ListedRows() > 0 && Row() >= 1 && Row() <= ListedRows() ? Objects(0, Row()) : -1;
}

// Without a menu, or once the menu has been destroyed and the QPointer is null, Enter gets the
// base grid's handling.
void TSensorOutletGrid::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FPopupMenu) {
    const QRect cell = CellRect(0, Row());
    FPopupMenu->popup(viewport()->mapToGlobal(cell.bottomRight()));
    return;
  }
  TStringGrid::keyPressEvent(event);
}

}  // namespace reefdesk
