// The data module's dimmable-pump programme cache: the page's operations on
// the records, and reading and writing the units' rows.
#include "dimmer_items.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

constexpr int kUnitCount = 0;
constexpr int kUnitAddress = 1;

}  // namespace

dimmers::TDimmerPumpProgramCache THydroDataModule::DimmerPumpProgramCache(
    const std::vector<dimmers::TDimmerPumpUnit>& units) {
  return dimmers::TDimmerPumpProgramCache(FDimmerPumpPrograms, units);
}

void THydroDataModule::BuildDimmerPumpProgramCache() {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  DimmerPumpProgramCache(units).Build(ReadDimmerPumpRows(units));
}

int THydroDataModule::WriteDimmerPumpPrograms() {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  const dimmers::TDimmerPumpWrite write =
      dimmers::WriteDimmerPumpRows(FDimmerPumpPrograms, units, ReadDimmerPumpRows(units));
  const TDefinitionTable table{*DefinizioneDimmerPompe, kUnitAddress, kUnitCount};
  const int remembered = DimmerPompe->GetSelectedDevice();
  ProgrammiDimmerPompe->SetAllDeviceDelayed(true);
  ProgrammiDimmerPompe->SetDelayedWrite(true);
  for (std::size_t entry = 0; entry < units.size(); ++entry) {
    if (!units[entry].Known ||
        !DimmerPompe->SelectIfValidAddress(table.Address(static_cast<int>(entry)))) {
      continue;
    }
    const std::vector<dimmers::TDimmerPumpRow>& rows = write.Rows[entry];
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      dimmers::WritePumpRow(*ProgrammiDimmerPompe, row, rows[static_cast<std::size_t>(row)]);
    }
  }
  ProgrammiDimmerPompe->SetDelayedWrite(false);
  ProgrammiDimmerPompe->SetAllDeviceDelayed(false);
  DimmerPompe->SetSelectedDevice(remembered);
  return write.Unwritten;
}

void THydroDataModule::ClearAllDimmerPumpPrograms(bool delayed) {
  if (!DefinizioneDimmerPompe->GetDefined()) return;
  const THourGlassCursor wait(FUi);
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  const std::vector<std::vector<dimmers::TDimmerPumpRow>> rows = ReadDimmerPumpRows(units);
  const TDefinitionTable table{*DefinizioneDimmerPompe, kUnitAddress, kUnitCount};
  const int remembered = DimmerPompe->GetSelectedDevice();
  if (delayed) {
    ProgrammiDimmerPompe->SetAllDeviceDelayed(true);
    ProgrammiDimmerPompe->SetDelayedWrite(true);
  }
  for (std::size_t entry = 0; entry < units.size(); ++entry) {
    if (!units[entry].Known ||
        !DimmerPompe->SelectIfValidAddress(table.Address(static_cast<int>(entry)))) {
      continue;
    }
    for (int row = 0; row < static_cast<int>(rows[entry].size()); ++row) {
      dimmers::WritePumpRow(
          *ProgrammiDimmerPompe, row,
          dimmers::ClearedRow(rows[entry][static_cast<std::size_t>(row)], units[entry].Segments));
    }
  }
  if (delayed) {
    ProgrammiDimmerPompe->SetDelayedWrite(false);
    ProgrammiDimmerPompe->SetAllDeviceDelayed(false);
  }
  DimmerPompe->SetSelectedDevice(remembered);
}

bool THydroDataModule::IsDimmerPumpProgramValid(const dimmers::TDimmerPumpProgram* record) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return record != nullptr && DimmerPumpProgramCache(units).IsValid(*record);
}

int THydroDataModule::InsertDimmerPumpProgram(const dimmers::TDimmerPumpProgram* record,
                                              int position) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return DimmerPumpProgramCache(units).Insert(record, position);
}

int THydroDataModule::DeleteDimmerPumpProgram(int index, bool wholeProgram) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return DimmerPumpProgramCache(units).Delete(index, wholeProgram);
}

int THydroDataModule::CompactDimmerPumpPrograms() {
  const std::vector<dimmers::TDimmerPumpUnit> units;
  return DimmerPumpProgramCache(units).Compact();
}

void THydroDataModule::ClearDimmerPumpProgram(dimmers::TDimmerPumpProgram& record) {
  dimmers::ClearDimmerPumpProgram(record);
}

int THydroDataModule::CountDimmerPumpPrograms(int program) {
  const std::vector<dimmers::TDimmerPumpUnit> units;
  return DimmerPumpProgramCache(units).Count(program);
}

int THydroDataModule::FindDimmerPumpProgram(int program) {
  const std::vector<dimmers::TDimmerPumpUnit> units;
  return DimmerPumpProgramCache(units).Find(program);
}

dimmers::TDimmerPumpProgram* THydroDataModule::GetDimmerPumpProgram(int index) {
  const std::vector<dimmers::TDimmerPumpUnit> units;
  return DimmerPumpProgramCache(units).Get(index);
}

void THydroDataModule::SelectDimmerPumpProgram(int index) {
  const dimmers::TDimmerPumpProgram* record = GetDimmerPumpProgram(index);
  FDimmerPumpProgram = record != nullptr && IsDimmerPumpProgramRunning(record->Program) == 1
                           ? index
                           : dimmers::kNoSelectedPumpProgram;
}

bool THydroDataModule::SetDimmerPumpProgramPeriod(unsigned start, unsigned end, int program) {
  const std::vector<dimmers::TDimmerPumpUnit> units;
  return DimmerPumpProgramCache(units).SetPeriod(start, end, program);
}

bool THydroDataModule::IsDimmerPumpActive(int index) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return DimmerPumpProgramCache(units).IsPumpActive(index);
}

int THydroDataModule::IsDimmerPumpProgramRunning(int program) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return DimmerPumpProgramCache(units).IsRunning(program);
}

int THydroDataModule::CheckDimmerPumpProgram(int program) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return DimmerPumpProgramCache(units).Check(program);
}

int THydroDataModule::CountFreeDimmerPumpProgramSlots(int unit) {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  return DimmerPumpProgramCache(units).CountFreeSlots(unit);
}

}  // namespace reefdesk
