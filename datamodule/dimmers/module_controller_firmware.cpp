// The controller's firmware gate. The programme tables' work brings the
// same routine; the first of the two to land keeps it.
#include "hydro_data_module.h"

namespace reefdesk {

int THydroDataModule::ControllerFirmwareAbove(int version) {
  const krymsbus::TDeviceProperties* controller =
      Master->GetDeviceCount() > 0 ? Master->GetDeviceInstance(0) : nullptr;
  if (controller == nullptr) return 0;
  const int own = (controller->VersionMajor << 8) | controller->VersionMinor;
  return own > version ? controller->VersionMajor * 256 + 1 : 0;
}

}  // namespace reefdesk
