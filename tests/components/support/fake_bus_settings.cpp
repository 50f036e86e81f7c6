// The fake bus object's settings, with the rules the bus library applies.
#include <cstring>

#include "fake_bus.h"

namespace reefdesk::test {

namespace {

// Formats a setter call as log text: SetPort with 3 becomes "SetPort(3)". A bool widens to 1 or 0,
// so SetEcho with true reads "SetEcho(1)".
std::string Call(const char* name, long long value) {
  return std::string(name) + "(" + std::to_string(value) + ")";
}

}  // namespace

// Keeps the first error and drops later codes until something resets FLastError. ClearLastError,
// Begin and ConnectToBus do that, but the setters don't: a refused value after an unread error
// leaves the older code in place.
void TFakeBus::Record(int code) {
  if (FLastError == 0) FLastError = code;
}

int TFakeBus::GetLastError() noexcept { return FLastError; }
void TFakeBus::ClearLastError() noexcept { FLastError = 0; }
bool TFakeBus::IsPortOpen() noexcept { return FConnected; }
bool TFakeBus::OpenPort() noexcept { return true; }
void TFakeBus::ClosePort() noexcept {}

bool TFakeBus::SetPort(unsigned port) noexcept {
  Setting(Call("SetPort", port));
  // The upper bound is the current FMaxPort, so a high port is accepted only after SetMaxPort has
  // raised the limit. The call is noted before this check, so refused values are noted too.
  if (port < 1 || port > FMaxPort) {
    Record(krymsbus::mbeArgumentOutOfRange);
    return false;
  }
  FPort = port;
  // A port chosen by number drops a name set earlier. SetPortName doesn't do the reverse: it
  // leaves FPort alone.
  FPortName.clear();
  return true;
}
unsigned TFakeBus::GetPort() noexcept { return FPort; }

bool TFakeBus::SetPortName(const char* name) noexcept {
  // Null counts as an empty name, because a std::string can't be assigned from a null pointer.
  FPortName = name != nullptr ? name : "";
  return true;
}
bool TFakeBus::GetPortName(char* buffer, int size) noexcept {
  // The size must leave room for the terminating zero: a name of 4 characters needs a size of at
  // least 5. With less, the buffer stays untouched.
  if (buffer == nullptr || size <= static_cast<int>(FPortName.size())) return false;
  std::memcpy(buffer, FPortName.c_str(), FPortName.size() + 1);
  return true;
}

bool TFakeBus::SetMaxPort(unsigned maxPort) noexcept {
  Setting(Call("SetMaxPort", maxPort));
  // Only the new limit is checked, not the chosen port: with port 5 set, a limit of 2 is accepted
  // and FPort stays 5.
  if (maxPort < 1 || maxPort > 255) {
    Record(krymsbus::mbeArgumentOutOfRange);
    return false;
  }
  FMaxPort = maxPort;
  return true;
}
unsigned TFakeBus::GetMaxPort() noexcept { return FMaxPort; }

bool TFakeBus::SetBaudRate(unsigned rate) noexcept {
  Setting(Call("SetBaudRate", rate));
  // Both ends are allowed: 110 and 131000 pass, 109 is refused and the previous rate stays.
  if (rate < 110 || rate > 131000) {
    Record(krymsbus::mbeArgumentOutOfRange);
    return false;
  }
  FBaudRate = rate;
  return true;
}
unsigned TFakeBus::GetBaudRate() noexcept { return FBaudRate; }

bool TFakeBus::SetBootBaudRate(unsigned rate) noexcept {
  Setting(Call("SetBootBaudRate", rate));
  if (rate < 110 || rate > 131000) {
    Record(krymsbus::mbeArgumentOutOfRange);
    return false;
  }
  FBootBaudRate = rate;
  return true;
}
unsigned TFakeBus::GetBootBaudRate() noexcept { return FBootBaudRate; }

bool TFakeBus::SetAnswerTimeout(int ms) noexcept {
  Setting(Call("SetAnswerTimeout", ms));
  FAnswerTimeout = ms;
  return true;
}
int TFakeBus::GetAnswerTimeout() noexcept { return FAnswerTimeout; }
bool TFakeBus::SetIntervalTimeout(int ms) noexcept {
  FIntervalTimeout = ms;
  return true;
}
int TFakeBus::GetIntervalTimeout() noexcept { return FIntervalTimeout; }
bool TFakeBus::SetBootMode(bool on) noexcept {
  FBootMode = on;
  return true;
}
bool TFakeBus::GetBootMode() noexcept { return FBootMode; }
void TFakeBus::SetEcho(bool on) noexcept {
  Setting(Call("SetEcho", on));
  FEcho = on;
}
bool TFakeBus::GetEcho() noexcept { return FEcho; }
void TFakeBus::SetRetries(unsigned retries) noexcept {
  // A count outside 1 to 99 is ignored without an error, so 0 or 100 leaves the previous count.
  // GetRetries is how a caller can tell.
  if (retries >= 1 && retries <= 99) FRetries = retries;
}
unsigned TFakeBus::GetRetries() noexcept { return FRetries; }
void TFakeBus::SetHostMode(bool on) noexcept {
  // The mode is fixed while connected; a change then is ignored and records no error.
  if (!FConnected) FHostMode = on;
}
bool TFakeBus::GetHostMode() noexcept { return FHostMode; }
void TFakeBus::SetConnectionTimeout(unsigned ms) noexcept {
  Setting(Call("SetConnectionTimeout", ms));
  // The limit itself is excluded: 599999 is stored, 600000 is ignored. The call is noted either
  // way, so the noted value can differ from what the getter returns.
  if (ms < 600000) FConnectionTimeout = ms;
}
unsigned TFakeBus::GetConnectionTimeout() noexcept { return FConnectionTimeout; }
void TFakeBus::SetEnumerationAnswerDelay(unsigned ms) noexcept {
  Setting(Call("SetEnumerationAnswerDelay", ms));
  if (ms < 60000) FEnumerationAnswerDelay = ms;
}
unsigned TFakeBus::GetEnumerationAnswerDelay() noexcept { return FEnumerationAnswerDelay; }
void TFakeBus::SetMaxSlaveAddress(unsigned address) noexcept {
  Setting(Call("SetMaxSlaveAddress", address));
  // Each address limit is checked against the other, so the range can't be turned inside out. The
  // order of calls therefore matters: to move from 10..20 to 30..40, raise the maximum first, as a
  // minimum of 30 is ignored while the maximum is 20.
  if (address <= 238 && address >= FMinSlaveAddress) FMaxSlaveAddress = address;
}
unsigned TFakeBus::GetMaxSlaveAddress() noexcept { return FMaxSlaveAddress; }
void TFakeBus::SetMinSlaveAddress(unsigned address) noexcept {
  Setting(Call("SetMinSlaveAddress", address));
  if (address <= 238 && address <= FMaxSlaveAddress) FMinSlaveAddress = address;
}
unsigned TFakeBus::GetMinSlaveAddress() noexcept { return FMinSlaveAddress; }
void TFakeBus::SetOwnDeviceInfo(const krymsbus::TDeviceProperties* info) noexcept {
  // Takes over just the first 7 bytes; whatever FOwn holds after them keeps its value, and
  // GetOwnDeviceInfo returns the whole structure.
  if (info != nullptr) std::memcpy(&FOwn, info, 7);
}
void TFakeBus::GetOwnDeviceInfo(krymsbus::TDeviceProperties* info) noexcept {
  if (info != nullptr) *info = FOwn;
}
void TFakeBus::SetBootTime(unsigned ms) noexcept {
  Setting(Call("SetBootTime", ms));
  if (ms < 20000) FBootTime = ms;
}
unsigned TFakeBus::GetBootTime() noexcept { return FBootTime; }
// Without a connection the result is off whatever is asked, so a call with true while disconnected
// also clears a mode that was on.
void TFakeBus::SetBroadCastMode(bool on) noexcept { FBroadcast = on && FConnected; }
bool TFakeBus::GetBroadCastMode() noexcept { return FBroadcast; }
void TFakeBus::SetBootEcho(bool on) noexcept {
  Setting(Call("SetBootEcho", on));
  FBootEcho = on;
}
bool TFakeBus::GetBootEcho() noexcept { return FBootEcho; }
void TFakeBus::SetEnumerationTimeout(int ms) noexcept {
  Setting(Call("SetEnumerationTimeout", ms));
  FEnumerationTimeout = ms;
}
int TFakeBus::GetEnumerationTimeout() noexcept { return FEnumerationTimeout; }
void TFakeBus::SetAutoInsertEchoOnBoot(bool on) noexcept {
  Setting(Call("SetAutoInsertEchoOnBoot", on));
  FAutoInsertEchoOnBoot = on;
}
bool TFakeBus::GetAutoInsertEchoOnBoot() noexcept { return FAutoInsertEchoOnBoot; }
void TFakeBus::RegisterCallBack(krymsbus::TUpgradeCallBack callback, void* user) noexcept {
  FCallback = callback;
  FCallbackUser = user;
}

}  // namespace reefdesk::test
