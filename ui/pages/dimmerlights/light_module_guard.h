// The guard of every handler of the dimmable-light pages that works on one
// module: it makes the module current and selects the module that was
// current before again on every way out.
#pragma once

#include "hydro_data_module.h"

namespace reefdesk {

class TLightModuleGuard {
 public:
  explicit TLightModuleGuard(THydroDataModule& module)
      : FModule(module), FRemembered(module.KeepDimmerLightSelection()) {}
  ~TLightModuleGuard() { FModule.RestoreDimmerLightSelection(FRemembered); }
  TLightModuleGuard(const TLightModuleGuard&) = delete;
  TLightModuleGuard& operator=(const TLightModuleGuard&) = delete;

  // Makes module row current; false when the row names no module on the bus.
  bool Select(int row) {
    FModule.SelectDimmerLightUnit(row);
    return row >= 0 && FModule.FDimmerLightIndex == row && FModule.FDimmerLightOnBus;
  }

 private:
  THydroDataModule& FModule;
  THydroDataModule::TDimmerLightSelection FRemembered;
};

}  // namespace reefdesk
