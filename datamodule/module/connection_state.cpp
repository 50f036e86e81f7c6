// Letting go of the controller system, the test of a usable connection and
// the poll timer's mode.
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

constexpr int kKeepAliveInterval = 2000;  // ms
constexpr int kFullPollInterval = 250;    // ms

}  // namespace

void THydroDataModule::Disconnect() {
  // The controller carries on from the sensors' last readings and the
  // programmes' counters, so they go back to it while the bus is still up.
  SaveComplexCounters();
  KryMsConnection->DisconnectFromBus();
  for (TMsDevice* device :
       {Ciabatta, Sensore, Master, Pompa, ModuloSMS, DimmerLuce, DimmerPompe, ModuloEthernet})
    device->Disconnect();
  if (FControllerLanguages) FControllerLanguages->clear();
  // The status cache lives only while connected, and the dimmer caches with it.
  FreeStatusCache();
  SetRefreshMode(0);
  FPowerUnitOnBus = false;
  FPowerUnitAddress = -1;
  FPowerUnitOutput = 0;
  FSensorKind = 255;
  FSensorIndex = -1;
  FPumpUnitOnBus = false;
  FPumpUnitAddress = -1;
  FPump = 0;
  FPumpUnitIndex = -1;
  FDimmerLightOnBus = false;
  FDimmerLightAddress = -1;
  FDimmerLightChannel = 0;
  FDimmerLightIndex = -1;
  FDimmerPumpUnitOnBus = false;
  FDimmerPumpUnitAddress = -1;
  FDimmerPump = 0;
  FDimmerPumpUnitIndex = -1;
  KryDataList->ErrorsEnabled = false;
}

bool THydroDataModule::IsConnected() {
  return KryMsConnection->GetBusConnected() && Master->GetDeviceCount() > 0 && !FDisconnectPending;
}

void THydroDataModule::SetRefreshMode(std::uint8_t mode) {
  FRefreshMode = mode;
  TimerRefresh->setInterval(mode == 1 ? kKeepAliveInterval : kFullPollInterval);
  if (mode != 0) {
    TimerRefresh->start();
  } else {
    TimerRefresh->stop();
  }
}

}  // namespace reefdesk
