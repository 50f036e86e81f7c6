// The protocol object's life and its settings.
#include "protocol/bus_protocol.h"

#include <cstring>

namespace krymsbus {
namespace {

// Inclusive, so 99 is accepted; the three limits below are exclusive: 599999 ms passes as a
// connection timeout, 600000 is ignored.
constexpr unsigned kMaxRetries = 99;
constexpr unsigned kConnectionTimeoutLimitMs = 600000;
constexpr unsigned kEnumerationAnswerDelayLimitMs = 60000;
constexpr unsigned kBootTimeLimitMs = 20000;
// DeviceClass, padding, Model, VersionMinor, VersionMajor, HardwareRevision.
constexpr std::size_t kOwnIdentityBytes = 7;

}  // namespace

// The own record is current at first, though it is never an entry of the device list.
TKryMSBusProtocol::TKryMSBusProtocol(std::unique_ptr<PortDirectory> ports, Clock& clock,
                                     Sleeper& sleeper)
    : TKryMSBusPhysical(std::move(ports), clock, sleeper), current_(&own_) {
  // Seeds the key from the clock's low byte: 1000 ms is 0x3E8, giving 0xE8.
  own_.SessionKey = static_cast<std::uint8_t>(clock_.NowMs() & 0xFF);
}

TKryMSBusProtocol::~TKryMSBusProtocol() { DisconnectFromBus(); }

// Out-of-range values are dropped silently and the old one stays. Zero must not get in: the try
// loop in TransferFrame would then send nothing.
void TKryMSBusProtocol::SetRetries(unsigned retries) noexcept {
  if (retries >= 1 && retries <= kMaxRetries) retries_ = retries;
}

unsigned TKryMSBusProtocol::GetRetries() noexcept { return retries_; }

// Ignored while connected, so the mode cannot change under a joined bus.
void TKryMSBusProtocol::SetHostMode(bool on) noexcept {
  if (!Connected()) hostMode_ = on;
}

bool TKryMSBusProtocol::GetHostMode() noexcept { return hostMode_; }

void TKryMSBusProtocol::SetConnectionTimeout(unsigned ms) noexcept {
  if (ms < kConnectionTimeoutLimitMs) connectionTimeoutMs_ = ms;
}

unsigned TKryMSBusProtocol::GetConnectionTimeout() noexcept { return connectionTimeoutMs_; }

void TKryMSBusProtocol::SetEnumerationAnswerDelay(unsigned ms) noexcept {
  if (ms < kEnumerationAnswerDelayLimitMs) enumerationAnswerDelayMs_ = ms;
}

unsigned TKryMSBusProtocol::GetEnumerationAnswerDelay() noexcept {
  return enumerationAnswerDelayMs_;
}

// Keeps minimum <= maximum, so the order of calls matters: to move 0..20 to 30..40, set the
// maximum first, as a minimum of 30 is ignored while the maximum is 20.
void TKryMSBusProtocol::SetMaxSlaveAddress(unsigned address) noexcept {
  if (address <= kHighestUnitAddress && address >= minSlaveAddress_) maxSlaveAddress_ = address;
}

unsigned TKryMSBusProtocol::GetMaxSlaveAddress() noexcept { return maxSlaveAddress_; }

void TKryMSBusProtocol::SetMinSlaveAddress(unsigned address) noexcept {
  if (address <= kHighestUnitAddress && address <= maxSlaveAddress_) minSlaveAddress_ = address;
}

unsigned TKryMSBusProtocol::GetMinSlaveAddress() noexcept { return minSlaveAddress_; }

// Copies just the leading identity bytes; the own address and session key stay as they are.
void TKryMSBusProtocol::SetOwnDeviceInfo(const TDeviceProperties* info) noexcept {
  if (info != nullptr) std::memcpy(&own_, info, kOwnIdentityBytes);
}

void TKryMSBusProtocol::GetOwnDeviceInfo(TDeviceProperties* info) noexcept {
  if (info != nullptr) std::memcpy(info, &own_, kOwnIdentityBytes);
}

void TKryMSBusProtocol::SetBootTime(unsigned ms) noexcept {
  if (ms < kBootTimeLimitMs) bootTimeMs_ = ms;
}

unsigned TKryMSBusProtocol::GetBootTime() noexcept { return bootTimeMs_; }

// Switching on needs a joined bus, switching off always works. While on, requests go to the
// broadcast address and succeed without a reply being read.
void TKryMSBusProtocol::SetBroadCastMode(bool on) noexcept {
  if (!on || joinState_ == kJoined) broadcastMode_ = on;
}

bool TKryMSBusProtocol::GetBroadCastMode() noexcept { return broadcastMode_; }

// Takes effect from the second download pass on, where SendPasses turns echo on again.
void TKryMSBusProtocol::SetAutoInsertEchoOnBoot(bool on) noexcept { autoInsertEchoOnBoot_ = on; }

bool TKryMSBusProtocol::GetAutoInsertEchoOnBoot() noexcept { return autoInsertEchoOnBoot_; }

// The fallback for UpgradeFirmware calls that pass no callback; the user pointer is then replaced
// along with it.
void TKryMSBusProtocol::RegisterCallBack(TUpgradeCallBack callback, void* user) noexcept {
  progressCallback_ = callback;
  progressUser_ = user;
}

}  // namespace krymsbus
