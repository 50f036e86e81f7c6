// Port settings, the last-error store, opening and closing the port.
#include "physical/bus_physical.h"

#include <cerrno>
#include <cstring>

namespace krymsbus {
namespace {

constexpr unsigned kLowestBaudRate = 110;
constexpr unsigned kHighestBaudRate = 131000;
constexpr unsigned kHighestPortNumber = 255;

}  // namespace

bool TKryMSBusPhysical::IsBaudRate(unsigned rate) noexcept {
  return rate >= kLowestBaudRate && rate <= kHighestBaudRate;
}

TKryMSBusPhysical::TKryMSBusPhysical(std::unique_ptr<PortDirectory> ports, Clock& clock,
                                     Sleeper& sleeper)
    : clock_(clock), sleeper_(sleeper), ports_(std::move(ports)) {}

// channel_ is declared after ports_, so a port still open is closed before the directory that
// opened it goes.
TKryMSBusPhysical::~TKryMSBusPhysical() = default;

// A kept code hides later ones until ClearLastError runs; OpenPort and FindPort clear it
// themselves, the setters do not.
void TKryMSBusPhysical::RecordError(int code) noexcept {
  if (lastError_ == mbeNone) lastError_ = code;
}

int TKryMSBusPhysical::GetLastError() noexcept { return lastError_; }

void TKryMSBusPhysical::ClearLastError() noexcept { lastError_ = mbeNone; }

bool TKryMSBusPhysical::IsPortOpen() noexcept { return channel_ != nullptr; }

// Guards the settings that choose the device, so that they cannot change under an open channel.
bool TKryMSBusPhysical::AllowedWhileClosed() noexcept {
  if (!IsPortOpen()) return true;
  RecordError(mbeNotAllowedWhilePortOpen);
  return false;
}

bool TKryMSBusPhysical::SetPort(unsigned port) noexcept {
  if (!AllowedWhileClosed()) return false;
  if (port < 1 || port > maxPort_) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  port_ = port;
  // DeviceName prefers a name to a number, so a name left here would make the new number count for
  // nothing.
  portName_.clear();
  return true;
}

unsigned TKryMSBusPhysical::GetPort() noexcept { return port_; }

bool TKryMSBusPhysical::SetPortName(const char* name) noexcept {
  if (!AllowedWhileClosed()) return false;
  // Null or an empty name hands the choice back to the port number.
  portName_ = name != nullptr ? name : "";
  return true;
}

bool TKryMSBusPhysical::GetPortName(char* buffer, int size) noexcept {
  if (buffer == nullptr || size <= 0) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  const std::string name = DeviceName();
  // The terminating zero needs room too: "/dev/ttyUSB0" has 12 characters, so size 12 is refused
  // and 13 is enough.
  if (name.size() >= static_cast<std::size_t>(size)) {
    RecordError(mbeBufferTooSmall);
    return false;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

bool TKryMSBusPhysical::SetMaxPort(unsigned maxPort) noexcept {
  if (!AllowedWhileClosed()) return false;
  if (maxPort < 1 || maxPort > kHighestPortNumber) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  maxPort_ = maxPort;
  return true;
}

unsigned TKryMSBusPhysical::GetMaxPort() noexcept { return maxPort_; }

// Needs an open channel, which both callers check first. A device without a known maximum is
// simply tried, and the refusal then comes from ApplyLineSettings.
bool TKryMSBusPhysical::ApplyBaudRate(unsigned rate) noexcept {
  const auto maximum = channel_->MaxBaudRate();
  if (maximum && rate > *maximum) {
    RecordError(mbeBaudRateAboveMaximum);
    return false;
  }
  if (!channel_->ApplyLineSettings(rate)) {
    RecordError(mbePortSettingsFailed);
    return false;
  }
  return true;
}

bool TKryMSBusPhysical::SetBaudRate(unsigned rate) noexcept {
  if (!IsBaudRate(rate)) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  // In boot mode the normal rate is only stored, since the line runs at the boot rate. The port is
  // changed before baudRate_, so a refused rate leaves the old value. SetBootMode relies on this
  // when it leaves boot mode: it drops the flag first, then sets the same rate again to bring the
  // port back to it.
  if (IsPortOpen() && !bootMode_ && !ApplyBaudRate(rate)) return false;
  baudRate_ = rate;
  return true;
}

unsigned TKryMSBusPhysical::GetBaudRate() noexcept { return baudRate_; }

bool TKryMSBusPhysical::SetBootBaudRate(unsigned rate) noexcept {
  if (!IsBaudRate(rate)) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  // The mirror of SetBaudRate: the port follows only while boot mode is on, otherwise the rate
  // waits for the switch.
  if (IsPortOpen() && bootMode_ && !ApplyBaudRate(rate)) return false;
  bootBaudRate_ = rate;
  return true;
}

unsigned TKryMSBusPhysical::GetBootBaudRate() noexcept { return bootBaudRate_; }

// Time-outs are passed to every read, so an open port takes a new value at
// its next read and there is nothing that could fail.
bool TKryMSBusPhysical::SetAnswerTimeout(int ms) noexcept {
  answerTimeoutMs_ = ms;
  return true;
}

int TKryMSBusPhysical::GetAnswerTimeout() noexcept { return answerTimeoutMs_; }

bool TKryMSBusPhysical::SetIntervalTimeout(int ms) noexcept {
  intervalTimeoutMs_ = ms;
  return true;
}

int TKryMSBusPhysical::GetIntervalTimeout() noexcept { return intervalTimeoutMs_; }

void TKryMSBusPhysical::SetEcho(bool on) noexcept { echo_ = on; }

bool TKryMSBusPhysical::GetEcho() noexcept { return echo_; }

void TKryMSBusPhysical::SetBootEcho(bool on) noexcept { bootEcho_ = on; }

bool TKryMSBusPhysical::GetBootEcho() noexcept { return bootEcho_; }

void TKryMSBusPhysical::SetEnumerationTimeout(int ms) noexcept { enumerationTimeoutMs_ = ms; }

int TKryMSBusPhysical::GetEnumerationTimeout() noexcept { return enumerationTimeoutMs_; }

std::string TKryMSBusPhysical::DeviceName() const {
  if (!portName_.empty()) return portName_;
  const auto table = ports_->PortTable();
  // Port numbers start at 1, so port 1 is table[0]. A number past the end gives an empty name,
  // which OpenPort reports as a failed open.
  return port_ >= 1 && port_ <= table.size() ? table[port_ - 1] : std::string();
}

bool TKryMSBusPhysical::OpenPort() noexcept {
  // An open port is left as it is, and so is the last error.
  if (IsPortOpen()) return true;
  const std::string name = DeviceName();
  ClearLastError();
  errno = 0;  // a port number outside the table has no system answer
  if (!name.empty()) channel_ = ports_->Open(name);
  if (!channel_) {
    // errno is part of the result: it is put back after RecordError so that the caller can read
    // why the open failed, or 0 when there was no device to try.
    const int reason = errno;
    RecordError(mbePortOpenFailed);
    errno = reason;
    return false;
  }
  const auto maximum = channel_->MaxBaudRate();
  // A rate can be stored while the port is closed and its maximum unknown, so it is checked here.
  // With a maximum of 115200, a stored 128000 fails. Resetting the channel leaves the port closed,
  // so the settings can be changed again.
  if (maximum && BaudRateInForce() > *maximum) {
    channel_.reset();
    RecordError(mbeBaudRateAboveMaximum);
    return false;
  }
  if (!channel_->ApplyLineSettings(BaudRateInForce())) {
    channel_.reset();
    RecordError(mbePortSettingsFailed);
    return false;
  }
  return true;
}

// Harmless on a closed port; the settings and the last error stay.
void TKryMSBusPhysical::ClosePort() noexcept { channel_.reset(); }

}  // namespace krymsbus
