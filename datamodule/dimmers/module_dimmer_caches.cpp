// The data module's dimmer caches: creating and releasing them with the
// status cache, and what the programme cache needs to know of each unit.
#include <algorithm>

#include "data_dictionary.h"
#include "definition_table.h"
#include "dimmer_items.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "unit_selection.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kMinPercentage = fieldIndex(ItemId::AttributiDimmerPompe, "MinPercentage");
constexpr int kMaxPercentage = fieldIndex(ItemId::AttributiDimmerPompe, "MaxPercentage");
constexpr int kSegments = fieldIndex(ItemId::AttributiDimmerPompe, "Segmenti");
constexpr int kPumpEnabled = 0x01;
// A hardware revision whose pumps have no minimum power.
constexpr int kNoMinimumRevision = 1;

}  // namespace

// Gives one entry for each row of the definition table, unusable units included, so that an entry
// number means the same unit here, in the rows read for it and in the status cache. The walk
// changes the selected device of DimmerPompe and puts it back at the end.
std::vector<dimmers::TDimmerPumpUnit> THydroDataModule::DimmerPumpUnits() {
  std::vector<dimmers::TDimmerPumpUnit> units;
  if (!IsDefinedAndLoaded(*DefinizioneDimmerPompe)) return units;
  const TDefinitionTable table{*DefinizioneDimmerPompe, kUnitAddress, kUnitCount};
  const int remembered = DimmerPompe->GetSelectedDevice();
  for (int entry = 0; entry < table.Entries(); ++entry) {
    dimmers::TDimmerPumpUnit& unit = units.emplace_back();
    unit.Pumps = table.Count(entry);
    // The address is checked before it is selected, and the reads below depend on that selection,
    // since they take whatever device is current. An entry that fails keeps its pump count and is
    // otherwise left at its defaults.
    unit.Known = IsValidUnitAddress(*IdentificativiSlave, table.Address(entry)) &&
                 DimmerPompe->SelectIfValidAddress(table.Address(entry));
    if (!unit.Known) continue;
    unit.PolledPumps = LoadedElementCount(*StatoDimmerPompe);
    unit.Rows = LoadedElementCount(*ProgrammiDimmerPompe);
    if (IsDefinedAndLoaded(*AttributiDimmerPompe)) {
      const krymsbus::TDeviceProperties* properties =
          DimmerPompe->GetDeviceInstance(DimmerPompe->GetSelectedDevice());
      const bool noMinimum =
          properties != nullptr && properties->HardwareRevision == kNoMinimumRevision;
      unit.MinPercentage =
          noMinimum ? 0 : static_cast<int>(AttributiDimmerPompe->GetField(kMinPercentage));
      unit.MaxPercentage = static_cast<int>(AttributiDimmerPompe->GetField(kMaxPercentage));
      unit.Segments = static_cast<int>(AttributiDimmerPompe->GetField(kSegments));
    }
    // The status cache may hold fewer units than the definition table; PumpActive then stays empty
    // for the rest.
    if (entry < static_cast<int>(FStatusCache.DimmerPumpStatus.size())) {
      for (int state : FStatusCache.DimmerPumpStatus[static_cast<std::size_t>(entry)].States) {
        // The sign is tested first because a negative state such as -1 has bit 0 set and would
        // otherwise pass as enabled.
        unit.PumpActive.push_back(state >= 0 && (state & kPumpEnabled) != 0);
      }
    }
  }
  DimmerPompe->SetSelectedDevice(remembered);
  return units;
}

// The units must come from DimmerPumpUnits over the same definition table, as the entry number
// indexes both. A unit that is not known, or can no longer be selected, gets an empty row list, so
// the result is as long as units.
std::vector<std::vector<dimmers::TDimmerPumpRow>> THydroDataModule::ReadDimmerPumpRows(
    const std::vector<dimmers::TDimmerPumpUnit>& units) {
  std::vector<std::vector<dimmers::TDimmerPumpRow>> rows(units.size());
  const TDefinitionTable table{*DefinizioneDimmerPompe, kUnitAddress, kUnitCount};
  const int remembered = DimmerPompe->GetSelectedDevice();
  for (std::size_t entry = 0; entry < units.size(); ++entry) {
    if (units[entry].Known &&
        DimmerPompe->SelectIfValidAddress(table.Address(static_cast<int>(entry)))) {
      rows[entry] = dimmers::ReadPumpRows(*ProgrammiDimmerPompe);
    }
  }
  DimmerPompe->SetSelectedDevice(remembered);
  return rows;
}

// The first known unit sets the rows for every unit, unknown ones included: 10 rows and 3 units
// make 30 records. With no known unit, or none of its rows loaded, the cache stays empty.
void THydroDataModule::CreateDimmerPumpProgramCache() {
  FreeDimmerPumpProgramCache();
  const std::vector<dimmers::TDimmerPumpUnit> units = DimmerPumpUnits();
  const auto known = std::find_if(units.begin(), units.end(),
                                  [](const dimmers::TDimmerPumpUnit& unit) { return unit.Known; });
  if (known == units.end() || known->Rows == 0) return;
  FDimmerPumpPrograms.resize(static_cast<std::size_t>(known->Rows) * units.size());
  FDimmerPumpProgramCount = static_cast<int>(FDimmerPumpPrograms.size());
  BuildDimmerPumpProgramCache();
}

void THydroDataModule::FreeDimmerPumpProgramCache() {
  FDimmerPumpPrograms.clear();
  FDimmerPumpProgramCount = 0;
  FDimmerPumpProgram = dimmers::kNoSelectedPumpProgram;
}

// Works in three passes: find each unit's columns, give every curve the same number of points,
// then read the curves. The largest unit decides the size, so units of 4 and 6 columns both get
// curves of 120 points; no curve can be made before all units have been seen.
void THydroDataModule::CreateDimmerLightCurves() {
  FreeDimmerLightCurves();
  if (!IsDefinedAndLoaded(*DefinizioneDimmerLuce)) return;
  const TDefinitionTable table{*DefinizioneDimmerLuce, kUnitAddress, kUnitCount};
  const TDimmerLightSelection remembered = KeepDimmerLightSelection();
  FDimmerLightCurves.resize(static_cast<std::size_t>(table.Entries()));
  for (int entry = 0; entry < table.Entries(); ++entry) {
    if (!IsValidUnitAddress(*IdentificativiSlave, table.Address(entry)) ||
        !DimmerLuce->SelectIfValidAddress(table.Address(entry))) {
      // The entry stays null, which GetDimmerLightCurves reports as a unit without curves, and
      // later entries keep their numbers.
      continue;
    }
    const int columns = dimmers::LightElementColumns(*ProgrammiCanaleDimmerLuce);
    if (columns == 0) continue;
    auto curves = std::make_unique<dimmers::TDimmerLightUnitCurves>();
    curves->Columns = columns;
    FDimmerLightCurves[static_cast<std::size_t>(entry)] = std::move(curves);
    FCurvePointCount = std::max(FCurvePointCount, columns * dimmers::kPointsPerElement);
  }
  for (auto& curves : FDimmerLightCurves) {
    if (!curves) continue;
    for (dimmers::TDimmerLightCurve& curve : curves->Channels) {
      curve = dimmers::MakeEmptyCurve(FCurvePointCount);
    }
  }
  // The selection is put back before the last pass, because BuildDimmerLightCurve keeps and
  // restores it for itself.
  RestoreDimmerLightSelection(remembered);
  for (int entry = 0; entry < static_cast<int>(FDimmerLightCurves.size()); ++entry) {
    if (!FDimmerLightCurves[static_cast<std::size_t>(entry)]) continue;
    for (int channel = 0; channel < dimmers::kLightChannels; ++channel) {
      BuildDimmerLightCurve(entry, channel);
    }
  }
}

void THydroDataModule::FreeDimmerLightCurves() {
  FDimmerLightCurves.clear();
  // The point count has to return to 0 here, since CreateDimmerLightCurves only ever raises it to
  // a larger value.
  FCurvePointCount = 0;
  FCurveChannel = -1;
  FCurvePoint = -1;
  FCurveChannelOnOff = false;
}

THydroDataModule::TDimmerLightSelection THydroDataModule::KeepDimmerLightSelection() {
  return {FDimmerLightIndex, FDimmerLightAddress, FDimmerLightChannel, FDimmerLightOnBus,
          DimmerLuce->GetSelectedDevice()};
}

// Puts the kept fields and the device back directly, without selecting the unit anew. Calls may
// nest, each restoring what its own KeepDimmerLightSelection returned.
void THydroDataModule::RestoreDimmerLightSelection(const TDimmerLightSelection& selection) {
  FDimmerLightIndex = selection.Index;
  FDimmerLightAddress = selection.Address;
  FDimmerLightChannel = selection.Channel;
  FDimmerLightOnBus = selection.OnBus;
  DimmerLuce->SetSelectedDevice(selection.Instance);
}

}  // namespace reefdesk
