// What the last poll and the units' own records say of a unit: output states
// and availability from the status cache, and hardware revisions.
#include "hardware_revision.h"
#include "hydro_data_module.h"
#include "unit_availability.h"

namespace reefdesk {

namespace {

constexpr int kUnknownOutputState = -1;
constexpr std::uint8_t kUnknownHardware = 255;
constexpr int kNoHardwareRevision = -1;

}  // namespace

int THydroDataModule::GetCachedOutputState(int unitIndex, int output) {
  if (!IsConnected()) return kUnknownOutputState;
  return CachedOutputState(FStatusCache, unitIndex, output).value_or(kUnknownOutputState);
}

bool THydroDataModule::IsPowerUnitAvailable(int entry) {
  return reefdesk::IsPowerUnitAvailable(FStatusCache, entry);
}
bool THydroDataModule::IsSensorAvailable(int entry) {
  return reefdesk::IsSensorAvailable(FStatusCache, entry);
}
bool THydroDataModule::IsPumpUnitAvailable(int entry) {
  return reefdesk::IsPumpUnitAvailable(FStatusCache, entry);
}
bool THydroDataModule::IsDimmerLightAvailable(int entry) {
  return reefdesk::IsDimmerLightAvailable(FStatusCache, entry);
}
bool THydroDataModule::IsDimmerPumpAvailable(int entry) {
  return reefdesk::IsDimmerPumpAvailable(FStatusCache, entry);
}

std::uint8_t THydroDataModule::GetControllerHardwareRevision() {
  return ControllerHardwareRevision(*Master, *BootLoaders, IsConnected())
      .value_or(kUnknownHardware);
}

// The index only bounds the call: the revision is that of the dimmable-pump
// unit selected on its device.
int THydroDataModule::GetDimmerPumpHardwareRevision(int index) {
  if (!IsValidUnitAddress(*IdentificativiSlave, index)) return kNoHardwareRevision;
  const krymsbus::TDeviceProperties* unit =
      DimmerPompe->GetDeviceInstance(DimmerPompe->GetSelectedDevice());
  return unit != nullptr ? unit->HardwareRevision : kNoHardwareRevision;
}

}  // namespace reefdesk
