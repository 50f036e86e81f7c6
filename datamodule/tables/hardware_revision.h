// The hardware byte of the controller: the two controller hardware kinds
// differ in its high nibble.
#pragma once

#include <cstdint>
#include <optional>

#include "datamodel/device.h"

namespace reefdesk {

// While connected with a controller, its own record's hardware revision;
// otherwise the hardware byte of the first boot loader that can be updated
// (status 0) and serves the controller's model; none when neither is known.
std::optional<std::uint8_t> ControllerHardwareRevision(const TMsDevice& master,
                                                       const TMsDevice& bootLoaders,
                                                       bool connected);

}  // namespace reefdesk
