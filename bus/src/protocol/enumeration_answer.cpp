/*
 * Turns the raw bytes of a unit's answer into a device record in two steps: parsing checks the
 * length and decodes the flags, then the result is copied into a fresh record with the address the
 * caller supplies.
 */
#include "protocol/enumeration_answer.h"

namespace krymsbus {
namespace {

constexpr std::uint8_t kFlagBigEndian = 0x02;
constexpr std::uint8_t kFlagWideIndex = 0x20;
constexpr std::uint8_t kFlagEchoByteFollows = 0x80;
constexpr std::uint8_t kEchoByteDeviceEchoOff = 0x01;

}  // namespace

std::optional<EnumerationAnswer> ParseEnumerationAnswer(std::span<const std::uint8_t> data) {
  if (data.empty()) return std::nullopt;
  const std::uint8_t flags = data[0];
  const bool echoByte = (flags & kFlagEchoByteFollows) != 0;
  // The echo byte shifts the identifier, which comes low byte first: 82 01 34 12 (hex) gives
  // identifier 0x1234, big-endian set and echo type 2.
  const std::size_t idAt = echoByte ? 2 : 1;
  if (data.size() < idAt + 2) return std::nullopt;
  EnumerationAnswer answer{};
  answer.deviceId = static_cast<std::uint16_t>(data[idAt] | data[idAt + 1] << 8);
  answer.bigEndian = (flags & kFlagBigEndian) != 0 ? 1 : 0;
  answer.wideIndex = (flags & kFlagWideIndex) != 0 ? 1 : 0;
  answer.echoType = !echoByte ? 0 : (data[1] & kEchoByteDeviceEchoOff) != 0 ? 2 : 1;
  return answer;
}

TDeviceProperties RecordFromAnswer(std::uint8_t address, const EnumerationAnswer& answer) {
  TDeviceProperties record{};
  record.Address = address;
  record.DeviceId = answer.deviceId;
  record.BigEndian = answer.bigEndian;
  record.WideIndex = answer.wideIndex;
  record.EchoType = answer.echoType;
  return record;
}

}  // namespace krymsbus
