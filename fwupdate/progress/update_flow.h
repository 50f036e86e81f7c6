// Marks an update flow running for its lifetime: the main window does not
// close meanwhile, and a disconnect the poll asks for waits for the first
// idle moment after the flow.
#pragma once

#include "hydro_data_module.h"

namespace reefdesk::updates {

class TUpdateFlow {
 public:
  explicit TUpdateFlow(THydroDataModule& module) : FModule(module), FIdle(module.IdleDisconnect()) {
    ++FModule.FUpdateFlowDepth;
  }
  ~TUpdateFlow() { --FModule.FUpdateFlowDepth; }
  TUpdateFlow(const TUpdateFlow&) = delete;
  TUpdateFlow& operator=(const TUpdateFlow&) = delete;

 private:
  THydroDataModule& FModule;
  connect::TIdleAction::TBusy FIdle;
};

}  // namespace reefdesk::updates
