/*
 * Finds the boot loaders an update may take by testing each instance's descriptor, in index order.
 */
#include "waiting_boot_loaders.h"

#include "datamodel/device.h"

namespace reefdesk::updates {

bool IsWaitingBootLoader(const TMsDevice& boots, int index, int model, TBootIdentityTest identity,
                         const TBootLoaderTest& extra) {
  const TDeviceDescriptor* boot = boots.GetDeviceDescriptor(index);
  if (boot == nullptr || boot->AppModel != model) return false;
  if (identity == TBootIdentityTest::StatusZero && boot->BootStatus != 0) return false;
  // An empty extra must be tested first, since calling an empty std::function throws; without one
  // the unit passes.
  return !extra || extra(*boot);
}

std::optional<int> FirstWaitingBootLoader(const TMsDevice& boots, int model) {
  for (int i = 0; i < boots.GetDeviceCount(); ++i)
    if (IsWaitingBootLoader(boots, i, model)) return i;
  return std::nullopt;
}

}  // namespace reefdesk::updates
