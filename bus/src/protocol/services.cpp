// Services built on commands: storing changes, the device's baud rate and
// its echo mode.
#include <array>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr unsigned char kCommandBaudRate = 10;
constexpr unsigned char kCommandEchoMode = 11;
constexpr unsigned char kCommandStoreChanges = 15;
constexpr unsigned char kStoreChangesKey = 0xAC;
// Set in the answer when the device restarts the bus after storing.
constexpr unsigned char kStoredRejoinBus = 0x02;

}  // namespace

bool TKryMSBusProtocol::StoreChanges() noexcept {
  std::array<unsigned char, 1> answer{kStoreChangesKey};
  int length = 1;
  if (!SendCommand(kCommandStoreChanges, answer.data(), &length, 1)) return false;
  if ((answer[0] & kStoredRejoinBus) != 0) return ReconnectMasterDevice();
  return true;
}

bool TKryMSBusProtocol::ChangeBaudRate(unsigned rate) noexcept {
  if (!IsBaudRate(rate)) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  if (Connected()) {
    // Half the rate goes on the line, so that it fits 16 bits.
    const unsigned half = rate / 2;
    std::array<unsigned char, 2> data{static_cast<unsigned char>(half & 0xFF),
                                      static_cast<unsigned char>(half >> 8)};
    int length = static_cast<int>(data.size());
    if (!SendCommand(kCommandBaudRate, data.data(), &length, 0)) return false;
  }
  return BootModeFlag() ? SetBootBaudRate(rate) : SetBaudRate(rate);
}

bool TKryMSBusProtocol::ChangeEchoMode(bool on) noexcept {
  if (Connected()) {
    // The device takes 1 as "echo off".
    std::array<unsigned char, 1> data{static_cast<unsigned char>(on ? 0 : 1)};
    int length = 1;
    if (!SendCommand(kCommandEchoMode, data.data(), &length, 0)) return false;
    current_->EchoType = on ? 1 : 2;
  }
  SetEcho(on);
  return true;
}

}  // namespace krymsbus
