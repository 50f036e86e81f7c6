// Which instance is selected, and making it the bus library's current unit.
#include "connection/kry_ms_connection.h"
#include "datamodel/device.h"

namespace reefdesk {

namespace {

constexpr int kMaxBusAddress = 238;

bool IsBusAddress(int address) { return address >= 0 && address <= kMaxBusAddress; }

}  // namespace

// Selects an instance and checks that the connection took it. An index without descriptor changes
// nothing, a virtual device needs no connection, and otherwise the unit's index is set and read
// back; a missing connection or a different index read back leaves -1, no selection.
void TMsDevice::SetSelectedDevice(int index) {
  const TDeviceDescriptor* descriptor = GetDeviceDescriptor(index);
  if (descriptor == nullptr) return;
  if (FVirtual) {
    FSelected = index;
    return;
  }
  if (RefreshConnectionObject()) {
    FConnection->SetCurrentDeviceIndex(descriptor->DeviceIndex);
    if (FConnection->GetCurrentDeviceIndex() == descriptor->DeviceIndex) {
      FSelected = index;
      return;
    }
  }
  FSelected = -1;
}

// Sends the present selection to the connection again. This can turn FSelected into -1, so callers
// must read FSelected after the call, not before.
void TMsDevice::UpdateSelectedDevice() { SetSelectedDevice(FSelected); }

// No bus address is negative, so -1 cannot be mistaken for one.
int TMsDevice::GetSelectedAddress() const {
  const krymsbus::TDeviceProperties* properties = GetDeviceInstance(FSelected);
  return properties != nullptr ? properties->Address : -1;
}

// Callers must have had RefreshConnectionObject succeed, as FConnection is used unchecked. If the
// connection does not take a matching unit, the search goes on to later units with the same
// address; on false FSelected keeps its value.
bool TMsDevice::SelectByAddress(int address) {
  for (int i = 0; i < GetDeviceCount(); ++i) {
    const TDeviceDescriptor& descriptor = *GetDeviceDescriptor(i);
    if (descriptor.Properties->Address != address) continue;
    FConnection->SetCurrentDeviceIndex(descriptor.DeviceIndex);
    if (FConnection->GetCurrentDeviceIndex() == descriptor.DeviceIndex) {
      FSelected = i;
      return true;
    }
  }
  return false;
}

void TMsDevice::SetSelectedAddress(int address) {
  if (!IsBusAddress(address)) return;
  if (!RefreshConnectionObject()) {
    DoError(this, mceNoConnectionForRead, 0);
    return;
  }
  if (!SelectByAddress(address)) DoError(this, mceAddressNotFound, 0);
}

// The quiet counterpart of SetSelectedAddress: failures only give false. The order of the tests
// matters, since SelectByAddress needs the connection refreshed before it.
bool TMsDevice::SelectIfValidAddress(int address) {
  return IsBusAddress(address) && RefreshConnectionObject() && SelectByAddress(address);
}

bool TMsDevice::ChangeDeviceAddress(int address) {
  krymsbus::TDeviceProperties* selected = GetDeviceInstance(FSelected);
  if (!IsBusAddress(address) || selected == nullptr || !RefreshConnectionObject()) return false;
  // The range test above keeps the cast lossless: the highest address, 238, fits in a byte.
  selected->Address = static_cast<std::uint8_t>(address);
  return FConnection->ResyncCurrentDevice();
}

}  // namespace reefdesk
