// Joining the bus as master or guest, enumeration and leaving the bus.
//
// The bus join itself is not built yet: every operation that needs it reports
// failure, and the object never becomes connected.
#include "protocol/bus_protocol.h"

namespace krymsbus {

bool TKryMSBusProtocol::ConnectToBus() noexcept { return false; }

void TKryMSBusProtocol::DisconnectFromBus() noexcept {
  ForgetDevices();
  busConnected_ = false;
  joinState_ = kIdle;
  ClosePort();
}

bool TKryMSBusProtocol::ProbeCurrentDevice() noexcept { return false; }

bool TKryMSBusProtocol::ReadDeviceInfo() noexcept { return false; }

bool TKryMSBusProtocol::ReconnectMasterDevice() noexcept { return false; }

bool TKryMSBusProtocol::FindPortAndConnect() noexcept { return false; }

bool TKryMSBusProtocol::ResyncCurrentDevice() noexcept { return false; }

bool TKryMSBusProtocol::EnumerateDevice(int /*address*/) noexcept { return false; }

}  // namespace krymsbus
