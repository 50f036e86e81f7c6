// The main window's side of the update flows as the tests play it: connects
// and disconnects the data module and counts what it was asked.
#pragma once

#include "controller_update.h"
#include "hydro_data_module.h"

namespace reefdesk::test {

class TModuleHost final : public TControllerUpdateHost {
 public:
  explicit TModuleHost(THydroDataModule& module) : FModule(module) {}
  bool ConnectSystem(int mode) override {
    ++Connects;
    return FModule.Connect(static_cast<std::uint8_t>(mode));
  }
  void DisconnectSystem() override {
    ++Disconnects;
    FModule.Disconnect();
  }
  void ShowDisconnectedSheet() override {}
  void SetControllerClockToPc() override { ++ClockSettings; }
  int ClockSettings = 0;
  int Connects = 0;
  int Disconnects = 0;

 private:
  THydroDataModule& FModule;
};

}  // namespace reefdesk::test
