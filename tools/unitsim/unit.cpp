/*
 * Holds the state one unit builds up on the bus and composes its identity answers. The session key
 * starts in openSession(), is cleared by powerOn() and restart(), and is moved on by the bus with
 * each scrambled reply. Faults wait in one queue that two methods share, each taking only its own
 * kind from the front.
 */
#include "unit.h"

#include <utility>

namespace unitsim {

// Items, memories, clock, journal and queued faults are not touched.
void Unit::powerOn() {
  sessionOpen = false;
  sessionKey = 0;
  echoes = identity.echoes;
  baudRate = identity.baudRate;
  boot = BootLoaderState{};
  boot.active = bootLoader.atPowerOn;
}

DataItem* Unit::findItem(std::uint16_t code) {
  const auto found = items.find(code);
  return found == items.end() ? nullptr : &found->second;
}

const Bytes* Unit::memoryOfType(std::uint8_t type) const {
  // The flash comes first, so it hides an entry of the same type in memories.
  if (flash && flash->memoryType == type) return &flash->bytes;
  const auto found = memories.find(type);
  return found == memories.end() ? nullptr : &found->second;
}

Bytes* Unit::memoryOfType(std::uint8_t type) {
  return const_cast<Bytes*>(std::as_const(*this).memoryOfType(type));
}

bool Unit::hasWideCodes() const {
  // The map is sorted, so its last key is the highest code: 255 is not wide, 256 is.
  return identity.wideIndex && !items.empty() && items.rbegin()->first > 255;
}

Bytes Unit::enumerationAnswer() const {
  std::uint8_t flags = 0;
  if (identity.bigEndian) flags |= 0x02;
  if (identity.wideIndex) flags |= 0x20;
  Bytes data;
  if (identity.reportsEcho) {
    // With both flags set the first byte is 0x22, or 0xA2 when the echo byte follows; that byte is
    // 0 for a unit that echoes.
    data = {static_cast<std::uint8_t>(flags | 0x80), static_cast<std::uint8_t>(echoes ? 0 : 1)};
  } else {
    data = {flags};
  }
  data.push_back(static_cast<std::uint8_t>(identity.deviceId & 0xFF));
  data.push_back(static_cast<std::uint8_t>(identity.deviceId >> 8));
  return data;
}

Bytes Unit::deviceInformation() const {
  Bytes data(20, 0);
  const std::uint16_t model = currentModel();
  data[0] = identity.deviceClass;
  data[1] = static_cast<std::uint8_t>(model & 0xFF);
  data[2] = static_cast<std::uint8_t>(model >> 8);
  data[3] = boot.active ? bootLoader.versionMinor : identity.versionMinor;
  data[4] = identity.hardwareRevision;
  data[5] = boot.active ? bootLoader.versionMajor : identity.versionMajor;
  return data;
}

// The sum wraps at 256: seed 0x10 and identifier 0x1234 give 0x10 + 0x34 + 0x12 = 0x56.
void Unit::openSession(std::uint8_t seed) {
  sessionKey =
      static_cast<std::uint8_t>(seed + (identity.deviceId & 0xFF) + (identity.deviceId >> 8));
  sessionOpen = true;
}

void Unit::restart() {
  sessionOpen = false;
  sessionKey = 0;
}

std::optional<Fault> Unit::takeFault() {
  // An echo fault at the front holds back those behind it, which keeps the queued order.
  if (faults.empty() || isEchoFault(faults.front().kind)) return std::nullopt;
  Fault fault = faults.front();
  if (--faults.front().count <= 0) faults.pop_front();
  return fault;
}

std::optional<Fault> Unit::takeEchoFault() {
  if (faults.empty() || !isEchoFault(faults.front().kind)) return std::nullopt;
  Fault fault = faults.front();
  if (--faults.front().count <= 0) faults.pop_front();
  return fault;
}

void Unit::noteItemRead(DataItem& item) {
  if (item.code != kTestMailStatusCode || !testMail || testMailReadsLeft < 0) return;
  // With 2 reads left, two reads count down and the third stores the outcome in every byte of the
  // item.
  if (testMailReadsLeft == 0) {
    item.value.assign(item.value.size(), testMail->outcome);
    testMailReadsLeft = -1;
  } else {
    --testMailReadsLeft;
  }
}

}  // namespace unitsim
