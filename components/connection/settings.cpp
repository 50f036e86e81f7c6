// The settings and their rules. A pushed setting also reaches a loaded bus
// object, whose own rules then apply.
#include "connection/kry_ms_connection.h"

namespace reefdesk {

namespace {

constexpr int kMinBaudRate = 110;
constexpr int kMaxBaudRate = 115000;
constexpr int kMaxBusAddress = 238;
constexpr int kMultiSlaveMaxAddress = 10;

// Both limits are included: 110 and 115000 pass, 109 and 115001 do not. A refused rate leaves the
// old one in place, without an error.
bool IsBaudRate(int rate) { return rate >= kMinBaudRate && rate <= kMaxBaudRate; }
bool IsBusAddress(int address) { return address >= 0 && address <= kMaxBusAddress; }

}  // namespace

// Null means the setter only keeps its field, and Online pushes the value once the library is
// loaded.
krymsbus::TKryMSBus* TKryMsConnection::PushTarget() const {
  return FLoaded && Multislave() ? FBus : nullptr;
}

void TKryMsConnection::SetDllName(const std::string& name) {
  if (!FLoaded) FDllName = name;
}

void TKryMsConnection::SetBaudRate(int rate) {
  if (!IsBaudRate(rate)) return;
  FBaudRate = rate;
  if (auto* bus = PushTarget()) bus->SetBaudRate(static_cast<unsigned>(rate));
}

void TKryMsConnection::SetBootBaudRate(int rate) {
  if (!IsBaudRate(rate)) return;
  FBootBaudRate = rate;
  if (auto* bus = PushTarget()) bus->SetBootBaudRate(static_cast<unsigned>(rate));
}

// The object has the last word on the port. If 40 is asked for and the object reports 10
// afterwards, FPort ends as 10; with no object loaded it stays 40 until pushed.
void TKryMsConnection::SetPort(int port) {
  if (port < 1 || port > 100) return;
  FPort = port;
  if (auto* bus = PushTarget()) {
    bus->SetPort(static_cast<unsigned>(port));
    FPort = static_cast<int>(bus->GetPort());
  }
}

// Zero is accepted; a negative time is ignored and the former one stays.
void TKryMsConnection::SetAnswerTimeout(int ms) {
  if (ms < 0) return;
  FAnswerTimeout = ms;
  if (auto* bus = PushTarget()) bus->SetAnswerTimeout(ms);
}

void TKryMsConnection::SetAnswerEnumerationTimeout(int ms) {
  if (ms < 0) return;
  FAnswerEnumerationTimeout = ms;
  if (auto* bus = PushTarget()) bus->SetEnumerationTimeout(ms);
}

void TKryMsConnection::SetConnectionTimeout(int ms) {
  // This test also protects the cast below: -1 turned into an unsigned would become a huge
  // timeout.
  if (ms < 0) return;
  FConnectionTimeout = ms;
  if (auto* bus = PushTarget()) bus->SetConnectionTimeout(static_cast<unsigned>(ms));
}

void TKryMsConnection::SetMaxAddress(int address) {
  // Under another protocol the address is dropped, not stored for later, so choose the protocol
  // first.
  if (!IsBusAddress(address) || !Multislave()) return;
  if (auto* bus = PushTarget()) bus->SetMaxSlaveAddress(static_cast<unsigned>(address));
  FMaxAddress = address;
}

void TKryMsConnection::SetMinAddress(int address) {
  if (!IsBusAddress(address) || !Multislave()) return;
  if (auto* bus = PushTarget()) bus->SetMinSlaveAddress(static_cast<unsigned>(address));
  FMinAddress = address;
}

void TKryMsConnection::SetEcho(bool on) {
  FEcho = on;
  if (auto* bus = PushTarget()) bus->SetEcho(on);
}

void TKryMsConnection::SetBootEcho(bool on) {
  FBootEcho = on;
  if (auto* bus = PushTarget()) bus->SetBootEcho(on);
}

void TKryMsConnection::SetBootTime(int ms) {
  if (ms < 0) return;
  FBootTime = ms;
  if (auto* bus = PushTarget()) bus->SetBootTime(static_cast<unsigned>(ms));
}

void TKryMsConnection::SetProtocol(TProtocolType protocol) {
  // A connected bus keeps its protocol, and the caller gets no sign of the refusal; compare
  // GetProtocol afterwards if it matters.
  if (GetBusConnected()) return;
  // Unload under the old protocol, so that the object is destroyed by the
  // library that made it.
  UnloadDll();
  // From here Multislave() answers for the new protocol, which decides whether LoadDll and the
  // pushes do anything.
  FProtocol = protocol;
  switch (protocol) {
    case ptKryMultiSlave:
      // Runs even if multi-slave was already chosen: a name set through SetDllName is replaced and
      // a maximum address of 50 falls back to 10. The minimum address is left alone.
      FDllName = kMultiSlaveLibrary;
      FMaxAddress = kMultiSlaveMaxAddress;
      break;
    case ptKrySerial:
      FDllName = kSerialLibrary;
      break;
    case ptCanOpen:
      // The name is left empty; LoadDll does not use it under this protocol.
      FDllName.clear();
      break;
  }
}

void TKryMsConnection::SetHostType(THostType type) {
  if (!GetBusConnected()) FHostType = type;
}

// Like SetPort, takes over what the object reports after the push, so the field can differ from
// the argument.
void TKryMsConnection::SetMaxPort(int maxPort) {
  FMaxPort = maxPort;
  if (auto* bus = PushTarget()) {
    bus->SetMaxPort(static_cast<unsigned>(maxPort));
    FMaxPort = static_cast<int>(bus->GetMaxPort());
  }
}

}  // namespace reefdesk
