/*
 * Takes the hardware byte from the connected controller's own record when there is one, and
 * otherwise searches the boot loader descriptors; a null record at index 0 falls through to that
 * search too.
 */
#include "hardware_revision.h"

namespace reefdesk {

std::optional<std::uint8_t> ControllerHardwareRevision(const TMsDevice& master,
                                                       const TMsDevice& bootLoaders,
                                                       bool connected) {
  if (connected && master.GetDeviceCount() > 0) {
    if (const krymsbus::TDeviceProperties* controller = master.GetDeviceInstance(0)) {
      return controller->HardwareRevision;
    }
  }
  for (int i = 0; i < bootLoaders.GetDeviceCount(); ++i) {
    const TDeviceDescriptor* boot = bootLoaders.GetDeviceDescriptor(i);
    // The null test comes first, because the other two read through the pointer.
    if (boot != nullptr && boot->BootStatus == 0 && boot->AppModel == master.GetModel()) {
      return boot->HardwareKind;
    }
  }
  return std::nullopt;
}

}  // namespace reefdesk
