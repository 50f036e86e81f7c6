/*
 * Turns the cached records of one dimmable-pump programme into finished display texts. Build
 * replaces the headers and rows together, and Row and RecordOf answer from that copy without
 * asking the module again. After the cache changes they keep giving the old texts until Build runs
 * again.
 */
#include "pump_program_grid.h"

#include "caption_texts.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "time_texts.h"

namespace reefdesk {

namespace {

constexpr int kHeaderTexts[kPumpGridCols] = {430, 112, 916, 917, 918, 920, 919};
constexpr int kKindTexts[] = {921, 922, 923};

TDefinitionTable DimmerPumpUnits(THydroDataModule& module) {
  return {*module.DefinizioneDimmerPompe, definition_fields::kUnitAddress,
          definition_fields::kUnitCount};
}

QString PumpName(THydroDataModule& module, const dimmers::TDimmerPumpProgram& record) {
  const TDefinitionTable table = DimmerPumpUnits(module);
  // Without a definition entry there is no address to ask a name for, so the cell shows a
  // placeholder.
  if (!table.HasEntry(record.Unit)) return QStringLiteral("???");
  // The record counts pumps from 0 and the device names count them from 1, so pump 0 reads name 1.
  return module.GetDeviceName(table.Address(record.Unit), record.Pump + 1);
}

}  // namespace

void TPumpProgramGridRows::Build(THydroDataModule& module, int program) {
  for (int col = 0; col < kPumpGridCols; ++col)
    FHeaders[static_cast<std::size_t>(col)] = UiText(*module.Translator, kHeaderTexts[col]);
  FRows.clear();
  const int first = module.FindDimmerPumpProgram(program);
  for (int index = first; index >= 0 && index < kNoGridRecord; ++index) {
    const dimmers::TDimmerPumpProgram* record = module.GetDimmerPumpProgram(index);
    // The records of a programme must lie next to each other, since the first one of another
    // programme ends the list.
    if (record == nullptr || record->Program != program) break;
    TPumpGridRow row;
    row.Record = index;
    row.Valid = module.IsDimmerPumpActive(index);
    row.Cells[0] = record->Kind < std::size(kKindTexts)
                       ? UiText(*module.Translator, kKindTexts[record->Kind])
                       : QString();
    row.Cells[1] = PumpName(module, *record);
    row.Cells[2] = DurationText(static_cast<int>(record->RiseTime));
    row.Cells[3] = DurationText(static_cast<int>(record->HoldTime));
    row.Cells[4] = DurationText(static_cast<int>(record->FallTime));
    row.Cells[5] = QString::number(record->BaseLevel);
    row.Cells[6] = QString::number(record->PeakLevel);
    FRows.push_back(std::move(row));
  }
}

const TPumpGridRow* TPumpProgramGridRows::Row(int gridRow) const {
  // Row 0 is the header, so grid row 1 maps to FRows[0]. The pointer returned below holds only
  // until the next Build.
  if (gridRow < 1 || gridRow > RowCount()) return nullptr;
  return &FRows[static_cast<std::size_t>(gridRow - 1)];
}

int TPumpProgramGridRows::RecordOf(int gridRow) const {
  const TPumpGridRow* row = Row(gridRow);
  return row ? row->Record : kNoGridRecord;
}

}  // namespace reefdesk
