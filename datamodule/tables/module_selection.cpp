// Which unit of each kind, and which of its outputs, pumps or channels, is
// the current one that the pages read and write.
#include "hydro_data_module.h"
#include "unit_selection.h"

namespace reefdesk {

namespace {

// Given to AcceptsUnitElement as the lowest value, so -1 passes for dimmable pumps while the other
// kinds start at 0.
constexpr int kNoDimmerPump = -1;

}  // namespace

// The braces bind four members by reference, so SelectUnit writes straight into this module. Their
// order must be that of TUnitSelection: the first three are all ints, and exchanging two of them
// would still compile.
void THydroDataModule::SelectPowerUnit(int index) {
  SelectUnit(PowerUnitTable(), *Ciabatta, index,
             {FPowerUnitIndex, FPowerUnitAddress, FPowerUnitOutput, FPowerUnitOnBus});
}

// For a unit with a count of 6, the values 0 to 6 are taken; 7 or -1 leaves the selected output as
// it was.
void THydroDataModule::SelectPowerUnitOutput(int output) {
  if (AcceptsUnitElement(PowerUnitTable(), FPowerUnitIndex, output, 0)) FPowerUnitOutput = output;
}

void THydroDataModule::SelectPumpUnit(int index) {
  SelectUnit(PumpUnitTable(), *Pompa, index,
             {FPumpUnitIndex, FPumpUnitAddress, FPump, FPumpUnitOnBus});
}

// The limit is the count of the current unit, so SelectPumpUnit has to come before this call.
void THydroDataModule::SelectPump(int pump) {
  if (AcceptsUnitElement(PumpUnitTable(), FPumpUnitIndex, pump, 0)) FPump = pump;
}

void THydroDataModule::SelectDimmerLightUnit(int index) {
  SelectUnit(DimmerLightTable(), *DimmerLuce, index,
             {FDimmerLightIndex, FDimmerLightAddress, FDimmerLightChannel, FDimmerLightOnBus});
}

void THydroDataModule::SelectDimmerLightChannel(int channel) {
  if (AcceptsUnitElement(DimmerLightTable(), FDimmerLightIndex, channel, 0)) {
    FDimmerLightChannel = channel;
  }
}

void THydroDataModule::SelectDimmerPumpUnit(int index) {
  SelectUnit(DimmerPumpTable(), *DimmerPompe, index,
             {FDimmerPumpUnitIndex, FDimmerPumpUnitAddress, FDimmerPump, FDimmerPumpUnitOnBus});
}

// -1 selects no pump of the unit.
void THydroDataModule::SelectDimmerPump(int pump) {
  if (AcceptsUnitElement(DimmerPumpTable(), FDimmerPumpUnitIndex, pump, kNoDimmerPump)) {
    FDimmerPump = pump;
  }
}

// Picks the field by the layout in force, so callers need not know it: the address is field 1 in
// 3-byte elements and field 0 in 2-byte ones.
double THydroDataModule::GetPowerUnitField(int index, bool outputs) {
  return DefinizioneCiabatte->GetVectorField(
      index, outputs ? FPowerUnitOutputsField : FPowerUnitAddressField);
}

// Combines the flag left by the last SelectPowerUnit with the session state at the time of the
// call, so a closed session shows without a new selection.
bool THydroDataModule::IsSelectedPowerUnitOnline() {
  return IsSelectedUnitOnline(*Ciabatta, FPowerUnitOnBus);
}
bool THydroDataModule::IsSelectedPumpUnitOnline() {
  return IsSelectedUnitOnline(*Pompa, FPumpUnitOnBus);
}
bool THydroDataModule::IsSelectedDimmerLightOnline() {
  return IsSelectedUnitOnline(*DimmerLuce, FDimmerLightOnBus);
}
bool THydroDataModule::IsSelectedDimmerPumpOnline() {
  return IsSelectedUnitOnline(*DimmerPompe, FDimmerPumpUnitOnBus);
}

}  // namespace reefdesk
