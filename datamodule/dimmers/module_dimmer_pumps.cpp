// The data module's dimmable-pump programme cache: the page's operations on
// the records, and reading and writing the units' rows.
#include "definition_table.h"
#include "dimmer_items.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

}  // namespace

// Each call reads the units afresh, so the rules work with the present tables and pump states.
// That walks through all the units, so steps that belong together should share one object, as the
// cache build does.
dimmers::TDimmerPumpProgramsNow THydroDataModule::DimmerPumpProgramCache() {
  return {FDimmerPumpPrograms, DimmerPumpUnits()};
}

void THydroDataModule::BuildDimmerPumpProgramCache() {
  dimmers::TDimmerPumpProgramsNow programs = DimmerPumpProgramCache();
  // The rows are read for the very units the object holds, which keeps row lists and units in the
  // same order.
  programs->Build(ReadDimmerPumpRows(programs.Units()));
}

// Writes every row given for each known unit and skips units that cannot be selected. The two
// lists are matched by entry number, which must also be that of the definition table; the shorter
// list ends the loop.
void THydroDataModule::WriteDimmerPumpTables(
    const std::vector<dimmers::TDimmerPumpUnit>& units,
    const std::vector<std::vector<dimmers::TDimmerPumpRow>>& rows, bool delayed) {
  const TDefinitionTable table{*DefinizioneDimmerPompe, kUnitAddress, kUnitCount};
  const int remembered = DimmerPompe->GetSelectedDevice();
  if (delayed) {
    // The all-device setting encloses the delayed write, set before it and cleared after it,
    // because the loop selects one unit after another while the write is pending.
    ProgrammiDimmerPompe->SetAllDeviceDelayed(true);
    ProgrammiDimmerPompe->SetDelayedWrite(true);
  }
  for (std::size_t entry = 0; entry < units.size() && entry < rows.size(); ++entry) {
    if (!units[entry].Known ||
        !DimmerPompe->SelectIfValidAddress(table.Address(static_cast<int>(entry)))) {
      continue;
    }
    for (int row = 0; row < static_cast<int>(rows[entry].size()); ++row) {
      dimmers::WritePumpRow(*ProgrammiDimmerPompe, row, rows[entry][static_cast<std::size_t>(row)]);
    }
  }
  if (delayed) {
    ProgrammiDimmerPompe->SetDelayedWrite(false);
    ProgrammiDimmerPompe->SetAllDeviceDelayed(false);
  }
  // The selection goes back only after delayed writing has ended.
  DimmerPompe->SetSelectedDevice(remembered);
}

// The units' present rows are read first and passed on with the cached records, and the rows that
// result are written as one delayed write. The value returned is the Unwritten count of that
// result.
int THydroDataModule::WriteDimmerPumpPrograms() {
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  const dimmers::TDimmerPumpWrite write =
      dimmers::WriteDimmerPumpRows(FDimmerPumpPrograms, units, ReadDimmerPumpRows(units));
  WriteDimmerPumpTables(units, write.Rows, true);
  return write.Unwritten;
}

// Clears the rows in the units and leaves the cached records alone; BuildDimmerPumpProgramCache is
// what brings them in line with the tables.
void THydroDataModule::ClearAllDimmerPumpPrograms(bool delayed) {
  if (!DefinizioneDimmerPompe->GetDefined()) return;
  // Held as a named object so that it lasts through both the reading and the writing.
  const THourGlassCursor wait(FUi);
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  std::vector<std::vector<dimmers::TDimmerPumpRow>> rows = ReadDimmerPumpRows(units);
  for (std::size_t entry = 0; entry < units.size(); ++entry) {
    for (dimmers::TDimmerPumpRow& row : rows[entry]) {
      // The new row is made from the old one and the unit's segment count. Units that are not
      // known have no rows here, so their default count is not used.
      row = dimmers::ClearedRow(row, units[entry].Segments);
    }
  }
  WriteDimmerPumpTables(units, rows, delayed);
}

bool THydroDataModule::IsDimmerPumpProgramValid(const dimmers::TDimmerPumpProgram* record) {
  // The null test comes first, so no units are read for a missing record.
  return record != nullptr && DimmerPumpProgramCache()->IsValid(*record);
}

int THydroDataModule::InsertDimmerPumpProgram(const dimmers::TDimmerPumpProgram* record,
                                              int position) {
  return DimmerPumpProgramCache()->Insert(record, position);
}

int THydroDataModule::DeleteDimmerPumpProgram(int index, bool wholeProgram) {
  return DimmerPumpProgramCache()->Delete(index, wholeProgram);
}

int THydroDataModule::CompactDimmerPumpPrograms() { return DimmerPumpProgramCache()->Compact(); }

void THydroDataModule::ClearDimmerPumpProgram(dimmers::TDimmerPumpProgram& record) {
  dimmers::ClearDimmerPumpProgram(record);
}

int THydroDataModule::CountDimmerPumpPrograms(int program) {
  return DimmerPumpProgramCache()->Count(program);
}

int THydroDataModule::FindDimmerPumpProgram(int program) {
  return DimmerPumpProgramCache()->Find(program);
}

dimmers::TDimmerPumpProgram* THydroDataModule::GetDimmerPumpProgram(int index) {
  return DimmerPumpProgramCache()->Get(index);
}

// Only a result of exactly 1 from IsDimmerPumpProgramRunning selects the record; any other result,
// or an index without a record, also drops the earlier selection.
void THydroDataModule::SelectDimmerPumpProgram(int index) {
  const dimmers::TDimmerPumpProgram* record = GetDimmerPumpProgram(index);
  FDimmerPumpProgram = record != nullptr && IsDimmerPumpProgramRunning(record->Program) == 1
                           ? index
                           : dimmers::kNoSelectedPumpProgram;
}

bool THydroDataModule::SetDimmerPumpProgramPeriod(unsigned start, unsigned end, int program) {
  return DimmerPumpProgramCache()->SetPeriod(start, end, program);
}

bool THydroDataModule::IsDimmerPumpActive(int index) {
  return DimmerPumpProgramCache()->IsPumpActive(index);
}

int THydroDataModule::IsDimmerPumpProgramRunning(int program) {
  return DimmerPumpProgramCache()->IsRunning(program);
}

int THydroDataModule::CheckDimmerPumpProgram(int program) {
  return DimmerPumpProgramCache()->Check(program);
}

int THydroDataModule::CountFreeDimmerPumpProgramSlots(int unit) {
  return DimmerPumpProgramCache()->CountFreeSlots(unit);
}

}  // namespace reefdesk
