// Sessions with a device: the check before every request, opening a session
// with its key, the probe, the device information and the resync after a
// device restarted.
#include <algorithm>
#include <array>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr std::uint8_t kCommandDeviceInfo = 1;
constexpr std::size_t kDeviceInfoBytes = 20;

std::uint8_t Low(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
std::uint8_t High(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }

}  // namespace

bool TKryMSBusProtocol::CheckSession(bool openIfNeeded) noexcept {
  ClearLastError();
  if (current_ == nullptr) {
    RecordError(mbeNoCurrentDevice);
    return false;
  }
  if (joinState_ != kJoined) {
    RecordError(mbeNotConnected);
    return false;
  }
  if (openIfNeeded && current_->SessionOpen == 0 && !OpenSession()) {
    RecordError(mbeNoSession);
    return false;
  }
  return true;
}

bool TKryMSBusProtocol::OpenSession() noexcept {
  if (!CheckSession(false)) return false;
  // While broadcasting every frame goes to all units: the session-open body
  // would reach each of them as an ordinary request, and the key kept here
  // would be one that no unit holds.
  if (broadcastMode_) {
    RecordError(mbeNoSession);
    return false;
  }
  TDeviceProperties& device = *current_;
  device.SessionOpen = 0;
  const std::uint8_t seed = TickByte();
  device.SessionKey = seed;
  const std::array<std::uint8_t, 2> body{device.Address, seed};
  if (!Exchange(kSessionOpenAddress, body)) {
    device.SessionOpen = 0;
    return false;
  }
  device.SessionKey =
      static_cast<std::uint8_t>(seed + Low(device.DeviceId) + High(device.DeviceId));
  device.SessionOpen = 1;
  return ReadDeviceInfo();
}

std::optional<EnumerationAnswer> TKryMSBusProtocol::CallEnumeration(
    std::uint8_t address, std::optional<std::uint16_t> probeId) noexcept {
  std::vector<std::uint8_t> body{address};
  if (probeId) body.insert(body.end(), {Low(*probeId), High(*probeId)});
  if (!Exchange(kEnumerationAddress, body)) return std::nullopt;
  return ParseEnumerationAnswer(ReplyData());
}

bool TKryMSBusProtocol::ProbeCurrentDevice() noexcept {
  if (!CheckSession(false)) return false;
  TDeviceProperties& device = *current_;
  const auto answer = CallEnumeration(device.Address, device.DeviceId);
  if (!answer) return false;
  device.BigEndian = answer->bigEndian;
  device.WideIndex = answer->wideIndex;
  device.EchoType = answer->echoType;
  return true;
}

bool TKryMSBusProtocol::ReadDeviceInfo() noexcept {
  if (!CheckSession(true)) return false;
  const std::array<std::uint8_t, 2> body{0, kCommandDeviceInfo};
  if (!Exchange(current_->Address, body)) return false;
  // A unit that sends fewer bytes than the record needs leaves the rest 0.
  std::array<std::uint8_t, kDeviceInfoBytes> info{};
  const auto data = ReplyData();
  std::copy_n(data.begin(), std::min(data.size(), info.size()), info.begin());
  TDeviceProperties& device = *current_;
  device.DeviceClass = info[0];
  device.Model = static_cast<std::uint16_t>(info[1] | info[2] << 8);
  device.VersionMinor = info[3];
  device.HardwareRevision = info[4];
  device.VersionMajor = info[5];
  return true;
}

bool TKryMSBusProtocol::ResyncCurrentDevice() noexcept {
  if (current_ == nullptr) return false;
  // Single tries throughout: the device has just restarted.
  NoRecoveryScope scope(*this);
  const auto answer = CallEnumeration(current_->Address, std::nullopt);
  if (!answer) return false;
  TDeviceProperties& device = *current_;
  device.EchoType = answer->echoType;
  device.DeviceId = answer->deviceId;
  device.BigEndian = answer->bigEndian;
  device.WideIndex = answer->wideIndex;
  device.SessionOpen = 0;
  return OpenSession();
}

}  // namespace krymsbus
