// The units waiting in their boot loader for an update of a kind: instances
// of BootLoaders whose boot-loader identity names the kind's model.
#pragma once

#include <functional>
#include <optional>

namespace reefdesk {

class TMsDevice;
struct TDeviceDescriptor;

namespace updates {

// What the boot loader's identity must say besides the model.
enum class TBootIdentityTest {
  StatusZero,  // its status byte is 0: a boot loader the update may take
  None,        // the dimmable lights' boot loaders are taken whatever they report
};

// A boot loader's own extra test of a kind; none passes every one.
using TBootLoaderTest = std::function<bool(const TDeviceDescriptor&)>;

// Whether the instance at index of boots waits for an update of model.
bool IsWaitingBootLoader(const TMsDevice& boots, int index, int model,
                         TBootIdentityTest identity = TBootIdentityTest::StatusZero,
                         const TBootLoaderTest& extra = {});

// The first such instance; none when no unit waits.
std::optional<int> FirstWaitingBootLoader(const TMsDevice& boots, int model);

}  // namespace updates
}  // namespace reefdesk
