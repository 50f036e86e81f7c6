// The two layouts of the power-unit table, kept in step with the element
// size the controller reports before every read and write of it.
#include "hydro_data_module.h"
#include "power_unit_layout.h"

namespace reefdesk {

void THydroDataModule::AdaptPowerUnitTableLayout() {
  TPowerUnitFields fields{FPowerUnitAddressField, FPowerUnitOutputsField};
  AdaptPowerUnitLayout(*DefinizioneCiabatte, fields);
  FPowerUnitAddressField = fields.Address;
  FPowerUnitOutputsField = fields.Outputs;
}

// The read follows in the layout the element size asks for.
void THydroDataModule::DefinizioneCiabatteCustomUploadData(TMsBaseData&, TLoadOperation&) {
  AdaptPowerUnitTableLayout();
}

// Values that came in the other layout (from a configuration file) are not
// sent: they are turned into the controller's layout in memory and the write
// counts as done.
void THydroDataModule::DefinizioneCiabatteCustomDownloadData(TMsBaseData& sender,
                                                             TLoadOperation& operation) {
  const int size = sender.GetDataSize();
  sender.RealignMemory(true);
  AdaptPowerUnitTableLayout();
  if (sender.GetDataSize() == size) return;
  SwapPowerUnitFields(sender);
  operation = loDone;
}

// The dosing programmes are written as they stand.
void THydroDataModule::ProgrammiPompeCustomDownloadData(TMsBaseData&, TLoadOperation&) {}

}  // namespace reefdesk
