// Joining the bus as master or guest, reconnecting to the master and leaving
// the bus.
#include <array>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr std::int64_t kSettleAfterJoinMs = 20;
constexpr unsigned char kCommandRelease = 12;

}  // namespace

bool TKryMSBusProtocol::ConnectToBus() noexcept {
  ClearLastError();
  if (Connected()) DisconnectFromBus();
  if (!OpenPort()) return false;
  if (JoinBus() && EnumerateBus()) return true;
  // The caller learns why the join failed, not how leaving the bus went.
  const int failure = GetLastError();
  DisconnectFromBus();
  ClearLastError();
  RecordError(failure);
  return false;
}

void TKryMSBusProtocol::ReleaseMaster() noexcept {
  current_ = master_;
  std::array<unsigned char, 3> guest{own_.Address, static_cast<unsigned char>(own_.DeviceId & 0xFF),
                                     static_cast<unsigned char>(own_.DeviceId >> 8)};
  int length = static_cast<int>(guest.size());
  SendCommand(kCommandRelease, guest.data(), &length, 0);
}

void TKryMSBusProtocol::DisconnectFromBus() noexcept {
  // A broadcast switch left on would send the release, and the next
  // connection's frames, to every device instead of the one addressed.
  broadcastMode_ = false;
  if (master_ != nullptr && master_->SessionOpen != 0 && !LineHungUp()) ReleaseMaster();
  ForgetDevices();
  busConnected_ = false;
  joinState_ = kIdle;
  ClosePort();
}

bool TKryMSBusProtocol::JoinBus() noexcept {
  if (!reconnecting_) ForgetDevices();
  own_.Address = 0;
  own_.DeviceId = 0;
  own_.SessionOpen = 0;
  joinState_ = kIdle;
  current_ = &own_;
  const auto takeBusAsMaster = [this] {
    master_ = nullptr;
    if (reconnecting_) {
      busConnected_ = false;
      return false;
    }
    joinState_ = kJoined;
    busConnected_ = true;
    return true;
  };
  if (connectionTimeoutMs_ == 0) return takeBusAsMaster();

  const std::int64_t startMs = clock_.NowMs();
  guestReception_ = GuestReception::kWaitingForStart;
  lineHeard_ = false;
  PurgePort();
  while (clock_.NowMs() - startMs < connectionTimeoutMs_) {
    std::uint8_t received = 0;
    int count = 1;
    if (!ReadBytes(&received, &count, 0)) {
      // A hung-up line returns from every read at once: listening on would
      // only spin until the time-out. The silences heard before it were no
      // failure; the line's end is.
      if (LineHungUp()) {
        ClearLastError();
        RecordError(mbeWriteFailed);
        busConnected_ = false;
        return false;
      }
      guestReception_ = GuestReception::kWaitingForStart;
      continue;
    }
    lineHeard_ = true;
    OnBusByte(received);
    if (joinState_ == kJoined) {
      busConnected_ = true;
      sleeper_.SleepMs(kSettleAfterJoinMs);
      return true;
    }
  }
  if (lineHeard_) {
    // A master is present but did not take the PC in.
    busConnected_ = false;
    return false;
  }
  return takeBusAsMaster();
}

bool TKryMSBusProtocol::ReconnectMasterDevice() noexcept {
  if (!GetBusConnected()) return false;
  ClearLastError();
  reconnecting_ = true;
  const bool joined = JoinBus();
  reconnecting_ = false;
  if (!joined) return false;
  current_ = master_;
  if (!ProbeCurrentDevice() || !OpenSession()) {
    current_ = master_;
    return false;
  }
  for (std::size_t index = 0; index < devices_.size(); ++index) {
    current_ = devices_[index].get();
    ProbeCurrentDevice();
    OpenSession();
  }
  current_ = master_;
  return true;
}

bool TKryMSBusProtocol::FindPortAndConnect() noexcept {
  ClearLastError();
  if (IsPortOpen() || Connected()) {
    RecordError(mbeNotAllowedWhilePortOpen);
    return false;
  }
  for (unsigned port = 1; port <= GetMaxPort(); ++port) {
    if (!PortNumberOpens(port)) continue;
    SetPort(port);
    if (ConnectToBus()) return true;
  }
  return false;
}

}  // namespace krymsbus
