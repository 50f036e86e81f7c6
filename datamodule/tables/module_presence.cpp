// Which units of each kind the system has, by the controller's definition
// tables: the pages ask these before anything else of a kind.
#include <array>

#include "hydro_data_module.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

// The sensor kinds a complex programme can ask, in the order they are tried.
constexpr std::array kComplexProgramSensorKinds{0, 5, 1, 3, 4, 6};

}  // namespace

// The field numbers are members here and not constants, because AdaptPowerUnitTableLayout changes
// them with the element size. Each call builds the table with the numbers then in force.
TDefinitionTable THydroDataModule::PowerUnitTable() {
  return {*DefinizioneCiabatte, FPowerUnitAddressField, FPowerUnitOutputsField};
}
// Sensors give no count field, and neither do the Ethernet and SMS modules: their entries are
// described by an address alone.
TDefinitionTable THydroDataModule::SensorTable() { return {*DefinizioneSensori, kSensorAddress}; }
TDefinitionTable THydroDataModule::PumpUnitTable() {
  return {*DefinizionePompe, kUnitAddress, kUnitCount};
}
TDefinitionTable THydroDataModule::DimmerLightTable() {
  return {*DefinizioneDimmerLuce, kUnitAddress, kUnitCount};
}
TDefinitionTable THydroDataModule::DimmerPumpTable() {
  return {*DefinizioneDimmerPompe, kUnitAddress, kUnitCount};
}
TDefinitionTable THydroDataModule::EthernetModuleTable() {
  return {*DefinizioneModuloEthernet, kUnitAddress};
}
TDefinitionTable THydroDataModule::SmsModuleTable() {
  return {*DefinizioneModuloSMS, kUnitAddress};
}

// An entry in the definition table is not enough: a device of the kind must have its data loaded
// and IdentificativiSlave must be loaded. These tests come before the search, which works on both
// tables.
bool THydroDataModule::HasUnitsOf(const TMsDevice& device, const TDefinitionTable& table) {
  return HasDataLoadedInstance(device) && IsDefinedAndLoaded(table.Item()) &&
         IdentificativiSlave->GetLoaded() && AnyEntryNamesUnit(table, *IdentificativiSlave);
}

// Unlike HasUnitsOf, this asks nothing of the sensor devices themselves: the answer rests on two
// tables only, the sensor definitions and IdentificativiSlave.
bool THydroDataModule::HasSensorKind(int kind) {
  if (!IsDefinedAndLoaded(*DefinizioneSensori) || !IsDefinedAndLoaded(*IdentificativiSlave)) {
    return false;
  }
  const TDefinitionTable sensors = SensorTable();
  // The extra condition limits the search to entries of the wanted kind, so a unit of another kind
  // does not count.
  return AnyEntryNamesUnit(sensors, *IdentificativiSlave,
                           [&](int entry) { return sensors.Field(entry, kSensorKind) == kind; });
}

bool THydroDataModule::HasPowerUnits() { return HasUnitsOf(*Ciabatta, PowerUnitTable()); }
bool THydroDataModule::HasPumpUnits() { return HasUnitsOf(*Pompa, PumpUnitTable()); }
bool THydroDataModule::HasDimmerLightUnits() { return HasUnitsOf(*DimmerLuce, DimmerLightTable()); }
bool THydroDataModule::HasDimmerPumpUnits() { return HasUnitsOf(*DimmerPompe, DimmerPumpTable()); }
bool THydroDataModule::HasEthernetModule() {
  return HasUnitsOf(*ModuloEthernet, EthernetModuleTable());
}

// The SMS module counts as soon as it is on the bus, before its items are read.
bool THydroDataModule::HasSmsModule() {
  return ModuloSMS->GetDeviceCount() > 0 && IsDefinedAndLoaded(*DefinizioneModuloSMS) &&
         IdentificativiSlave->GetLoaded() &&
         AnyEntryNamesUnit(SmsModuleTable(), *IdentificativiSlave);
}

// Needs the controller's data, the table of programme times, a power or pump unit, and a sensor of
// a listed kind. Kind 2 is not in the list, so a system whose sensors are all of kind 2 gets
// false.
bool THydroDataModule::HasComplexPrograms() {
  if (!HasDataLoadedInstance(*Master) || !IsDefinedAndLoaded(*TempoProgrammiComplessi)) {
    return false;
  }
  if (!HasPowerUnits() && !HasPumpUnits()) return false;
  for (int kind : kComplexProgramSensorKinds) {
    if (HasSensorKind(kind)) return true;
  }
  return false;
}

// Asks only that the table is there and loaded, not that a sequence has been set up in it.
bool THydroDataModule::HasSequences() {
  return HasDataLoadedInstance(*Master) && IsDefinedAndLoaded(*DefinizioneSequenze);
}

bool THydroDataModule::HasFunctionKeys() {
  if (!HasDataLoadedInstance(*Master)) return false;
  // The first of the two tables that is defined decides alone: with ShortCutTasti defined but not
  // loaded the answer is false, even if ShortCutTastiNEW is loaded.
  if (ShortCutTasti->GetDefined()) return ShortCutTasti->GetLoaded();
  if (ShortCutTastiNEW->GetDefined()) return ShortCutTastiNEW->GetLoaded();
  return false;
}

}  // namespace reefdesk
