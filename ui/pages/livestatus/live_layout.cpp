/*
 * Builds the list of rows and sensor boxes for the live status page by walking the definition
 * tables entry by entry. Each entry is selected in the data module first, because names and
 * several fields are read from the current selection, and is kept if its bus address is valid
 * among the slaves. Optional groups stay unset when their table is not loaded or the module
 * reports no such units, which is different from an empty list.
 */
#include "live_layout.h"

#include "definition_table.h"
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

constexpr int kAddressField = 1;
constexpr int kHighestSensorKind = 8;

// The rows of a kind: every entry whose unit, once selected, is in use.
template <typename Select, typename InUse, typename Name>
std::vector<TLiveRow> ReadRows(int entries, Select select, InUse inUse, Name name) {
  std::vector<TLiveRow> rows;
  for (int entry = 0; entry < entries; ++entry) {
    select(entry);
    // The name is read after select(entry) has run, since it belongs to the selected unit. The
    // entry number is stored with it, so rows keep their table index even when entries before them
    // were skipped.
    if (inUse(entry)) rows.push_back({name(), entry});
  }
  return rows;
}

}  // namespace

TLiveLayout ReadLiveLayout(THydroDataModule& m) {
  TMsBaseData& slaves = *m.IdentificativiSlave;
  // A table not read (no system, or one without it) has no entries.
  auto entries = [](TMsBaseData& table) {
    return IsDefinedAndLoaded(table) ? TDefinitionTable(table, kAddressField).Entries() : 0;
  };
  auto defined = [](TMsBaseData& table) { return IsDefinedAndLoaded(table); };
  TLiveLayout layout;
  layout.PowerUnits = ReadRows(
      entries(*m.DefinizioneCiabatte), [&m](int j) { m.SelectPowerUnit(j); },
      [&](int j) {
        return IsValidUnitAddress(slaves, static_cast<int>(m.GetPowerUnitField(j, false)));
      },
      [&m] { return m.GetSelectedPowerUnitName(); });
  // The table is walked once per kind, which groups the boxes by kind without a sort.
  for (int kind = 0; kind <= kHighestSensorKind; ++kind) {
    for (int i = 0; i < entries(*m.DefinizioneSensori); ++i) {
      m.SelectSensor(i);
      // The index is compared as well, so an entry on which the selection did not land is not
      // listed under another sensor's data.
      if (m.FSensorIndex == i && m.FSensorKind == kind &&
          IsValidUnitAddress(slaves, m.FSensorAddress))
        layout.Sensors.push_back({m.GetSelectedSensorName(), kind, i});
    }
  }
  if (defined(*m.DefinizionePompe) && m.HasPumpUnits()) {
    const TDefinitionTable table(*m.DefinizionePompe, kAddressField);
    layout.PumpUnits = ReadRows(
        table.Entries(), [&m](int j) { m.SelectPumpUnit(j); },
        [&](int j) { return IsValidUnitAddress(slaves, table.Address(j)); },
        [&m] { return m.GetSelectedPumpUnitName(); });
  }
  if (defined(*m.DefinizioneDimmerLuce) && m.HasDimmerLightUnits()) {
    // Remembered because the loop below moves the selection through every entry.
    const int kept = m.FDimmerLightIndex;
    const TDefinitionTable table(*m.DefinizioneDimmerLuce, kAddressField);
    layout.DimmerLights = ReadRows(
        table.Entries(), [&m](int j) { m.SelectDimmerLightUnit(j); },
        [&](int j) {
          // The selection must have landed on j before FDimmerLightOnBus can be taken as this
          // unit's flag.
          return IsValidUnitAddress(slaves, table.Address(j)) && m.FDimmerLightIndex == j &&
                 m.FDimmerLightOnBus;
        },
        [&m] { return m.GetSelectedDimmerLightName(); });
    m.SelectDimmerLightUnit(kept);
  }
  if (defined(*m.DefinizioneDimmerPompe) && m.HasDimmerPumpUnits()) {
    const TDefinitionTable table(*m.DefinizioneDimmerPompe, kAddressField);
    layout.DimmerPumps = ReadRows(
        table.Entries(), [&m](int j) { m.SelectDimmerPumpUnit(j); },
        [&](int j) { return IsValidUnitAddress(slaves, table.Address(j)); },
        [&m] { return m.GetSelectedDimmerPumpName(); });
  }
  return layout;
}

}  // namespace reefdesk
