// The list of units on the bus and the current one.
#include <algorithm>

#include "protocol/bus_protocol.h"

namespace krymsbus {

// The list owns its records, so clearing it invalidates every pointer handed out from it; both
// references into it are reset with it.
void TKryMSBusProtocol::ForgetDevices() noexcept {
  devices_.clear();
  master_ = nullptr;
  current_ = nullptr;
}

// Compares addresses only and never reads through the pointer. EnumerateAsGuest relies on it to
// leave the master out of its count.
bool TKryMSBusProtocol::IsListed(const TDeviceProperties* device) const noexcept {
  for (const auto& listed : devices_) {
    if (listed.get() == device) return true;
  }
  return false;
}

bool TKryMSBusProtocol::SetCurrentDeviceIndex(int index) noexcept {
  if (!Connected()) return false;
  // Mirrors the -1 from GetCurrentDeviceIndex, so a saved "none" can be restored.
  if (index == -1) {
    current_ = nullptr;
    return true;
  }
  if (index < 0 || index >= GetDeviceCount()) return false;
  current_ = devices_[static_cast<std::size_t>(index)].get();
  return true;
}

int TKryMSBusProtocol::GetCurrentDeviceIndex() noexcept {
  if (!Connected() || current_ == nullptr) return -1;
  const auto found = std::find_if(devices_.begin(), devices_.end(),
                                  [this](const auto& device) { return device.get() == current_; });
  // A current record outside the list, such as the own one, also gives -1.
  return found == devices_.end() ? -1 : static_cast<int>(found - devices_.begin());
}

bool TKryMSBusProtocol::SelectDeviceByAddress(int address) noexcept {
  if (!Connected() || address < 0 || address > kHighestUnitAddress) return false;
  // The first match wins. EnumerateDevice appends without looking for duplicates, so after
  // enumerating address 5 twice this selects the older record.
  const auto found = std::find_if(devices_.begin(), devices_.end(), [address](const auto& device) {
    return device->Address == address;
  });
  if (found == devices_.end()) return false;
  current_ = found->get();
  return true;
}

TDeviceProperties* TKryMSBusProtocol::GetCurrentDevice() noexcept {
  return Connected() ? current_ : nullptr;
}

int TKryMSBusProtocol::GetDeviceCount() noexcept {
  return Connected() ? static_cast<int>(devices_.size()) : 0;
}

bool TKryMSBusProtocol::SetCurrentDevice(TDeviceProperties* device) noexcept {
  if (!Connected()) return false;
  const bool listed =
      std::any_of(devices_.begin(), devices_.end(),
                  [device](const auto& listedDevice) { return listedDevice.get() == device; });
  if (listed) current_ = device;
  // An unlisted pointer leaves the selection alone; null therefore returns true only if nothing
  // was current already.
  return current_ == device;
}

TDeviceProperties* TKryMSBusProtocol::GetMasterDevice() noexcept { return master_; }

// Looks at the port and the flag, not at the join state that Connected also requires.
bool TKryMSBusProtocol::GetBusConnected() noexcept { return IsPortOpen() && busConnected_; }

bool TKryMSBusProtocol::DeleteCurrentDevice() noexcept {
  if (!Connected()) {
    RecordError(mbeNotConnected);
    return false;
  }
  const auto found = std::find_if(devices_.begin(), devices_.end(),
                                  [this](const auto& device) { return device.get() == current_; });
  if (current_ == nullptr || found == devices_.end()) {
    RecordError(mbeNoCurrentDevice);
    return false;
  }
  // The master reference must not outlive its record.
  if (master_ == current_) master_ = nullptr;
  // Frees the record and moves later ones down: after deleting index 1 of three, the former index
  // 2 is 1. Indexes kept by callers go stale.
  devices_.erase(found);
  current_ = nullptr;
  return true;
}

}  // namespace krymsbus
