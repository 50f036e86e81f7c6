// Building the device list: the master's scan of the address range, the
// guest's paged list from the master, and the enumeration of one address.
#include <array>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr unsigned char kCommandDeviceList = 14;
// One record per unit address at most.
constexpr std::size_t kMaxListedDevices = kHighestUnitAddress + 1;
constexpr std::size_t kDeviceListTriple = 3;

// A unit named in the master's device list: its address and identifier only.
TDeviceProperties ListedUnit(std::uint8_t address, std::uint16_t deviceId) {
  return RecordFromAnswer(address, EnumerationAnswer{deviceId, 0, 0, 0});
}

}  // namespace

TDeviceProperties* TKryMSBusProtocol::AddDevice(const TDeviceProperties& record) {
  devices_.push_back(std::make_unique<TDeviceProperties>(record));
  return devices_.back().get();
}

bool TKryMSBusProtocol::EnumerateBus() noexcept {
  if (!Connected()) {
    RecordError(mbeNotConnected);
    return false;
  }
  if (master_ != nullptr) {
    if (!EnumerateAsGuest()) return false;
  } else {
    EnumerateAsMaster();
  }
  // Sessions that fail to open here are opened again by the first request;
  // a line that has gone away ends the enumeration instead.
  for (std::size_t index = 0; index < devices_.size() && !LineHungUp(); ++index) {
    current_ = devices_[index].get();
    if (master_ != nullptr) ProbeCurrentDevice();
    OpenSession();
  }
  return !devices_.empty() && !LineHungUp();
}

void TKryMSBusProtocol::EnumerateAsMaster() noexcept {
  const int savedAnswerTimeoutMs = GetAnswerTimeout();
  SetAnswerTimeout(GetEnumerationTimeout());
  {
    NoRecoveryScope scope(*this);
    for (unsigned address = minSlaveAddress_; address <= maxSlaveAddress_ && !LineHungUp();
         ++address) {
      const auto unit = static_cast<std::uint8_t>(address);
      const auto answer = CallEnumeration(unit, std::nullopt);
      if (!answer) continue;
      AddDevice(RecordFromAnswer(unit, *answer));
    }
  }
  SetAnswerTimeout(savedAnswerTimeoutMs);
}

bool TKryMSBusProtocol::EnumerateAsGuest() noexcept {
  current_ = master_;
  if (!ProbeCurrentDevice() || !OpenSession()) return false;
  const auto listedUnits = [this] { return devices_.size() - (IsListed(master_) ? 1 : 0); };
  // A master that keeps announcing more units than it hands out, or pages
  // that add nothing, must not keep the loop going.
  for (;;) {
    std::array<unsigned char, kFrameBufferSize> page{
        own_.Address, static_cast<unsigned char>(own_.DeviceId & 0xFF),
        static_cast<unsigned char>(own_.DeviceId >> 8), static_cast<unsigned char>(listedUnits())};
    int length = 4;
    if (!SendCommand(kCommandDeviceList, page.data(), &length, static_cast<int>(page.size()))) {
      return false;
    }
    if (length < 1) return true;
    const int total = static_cast<std::int8_t>(page[0]);
    const std::size_t received =
        std::min<std::size_t>(static_cast<std::size_t>(length), page.size());
    std::size_t added = 0;
    for (std::size_t at = 1; at + kDeviceListTriple <= received; at += kDeviceListTriple) {
      if (devices_.size() >= kMaxListedDevices) break;
      AddDevice(ListedUnit(page[at], static_cast<std::uint16_t>(page[at + 1] | page[at + 2] << 8)));
      ++added;
    }
    if (added == 0 || static_cast<int>(listedUnits()) >= total ||
        devices_.size() >= kMaxListedDevices) {
      return true;
    }
  }
}

bool TKryMSBusProtocol::EnumerateDevice(int address) noexcept {
  if (address < 0 || address > kHighestUnitAddress) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  if (!Connected()) {
    if (!OpenPort()) return false;
    if (!JoinBus()) {
      RecordError(mbeNotConnected);
      return false;
    }
  }
  const int savedIndex = GetCurrentDeviceIndex();
  const auto unit = static_cast<std::uint8_t>(address);
  std::optional<EnumerationAnswer> answer;
  {
    NoRecoveryScope scope(*this);
    answer = CallEnumeration(unit, std::nullopt);
  }
  if (!answer) {
    SetCurrentDeviceIndex(savedIndex);
    return false;
  }
  current_ = AddDevice(RecordFromAnswer(unit, *answer));
  return OpenSession();
}

}  // namespace krymsbus
