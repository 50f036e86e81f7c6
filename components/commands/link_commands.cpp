/*
 * Builds the requests that identify units, describe their data and manage the bus link, and
 * decodes the replies. Each parser checks the length before it reads, because the byte-order
 * helpers do not. Replies with a fixed layout give an empty result when too short, while the
 * record lists drop an incomplete last record.
 */
#include "link_commands.h"

#include "byte_order.h"

namespace reefdesk::commands {

CommandRequest deviceInfo() { return {DeviceCommand::bcDeviceInfo, {}, 20}; }

std::optional<DeviceInfo> parseDeviceInfo(std::span<const std::uint8_t> reply) {
  if (reply.size() < 6) return std::nullopt;
  return DeviceInfo{reply[0], static_cast<std::uint16_t>(readLittleEndian(reply, 1, 2)), reply[3],
                    reply[4], reply[5]};
}

CommandRequest programVersions() { return {DeviceCommand::bcProgramVersions, {254, 1}, 20}; }

std::vector<ProgramVersionRecord> parseProgramVersions(std::span<const std::uint8_t> reply) {
  std::vector<ProgramVersionRecord> records;
  // Records are two bytes each; testing i + 1 skips an odd last byte and makes an empty reply give
  // an empty list.
  for (std::size_t i = 0; i + 1 < reply.size(); i += 2) {
    const std::uint8_t flags = reply[i + 1];
    // The low six bits and bit 7 are kept and bit 6 is dropped: 0x85 gives 5 and true.
    records.push_back({reply[i], static_cast<std::uint8_t>(flags & 0x3F), (flags & 0x80) != 0});
  }
  return records;
}

std::optional<CommandRequest> describeData(std::uint16_t serialCode, bool wideIndex) {
  // A code above 255 would lose its high byte in the one-byte form. With wideIndex, 300 goes out
  // as 2C 01.
  if (serialCode > 255 && !wideIndex) return std::nullopt;
  CommandRequest request{DeviceCommand::bcDescribeData, {255}, 20};
  appendLittleEndian(request.Data, serialCode, wideIndex ? 2 : 1);
  return request;
}

std::optional<DataDescriptor> parseDataDescriptor(std::span<const std::uint8_t> reply) {
  if (reply.size() < 2) return std::nullopt;
  // Both dimensions start at 1 and stay so unless the kind is Vector or Matrix. A first byte of
  // 0x28 gives kind 2 with the first flag set and the second clear.
  DataDescriptor descriptor{static_cast<DataKind>((reply[0] >> 4) & 3),
                            (reply[0] & 0x08) != 0,
                            (reply[0] & 0x04) != 0,
                            reply[1],
                            1,
                            1};
  // An undefined entry is complete with two bytes, so it returns before dimensions are asked for.
  if (!descriptor.Defined()) return descriptor;
  if (descriptor.Kind == DataKind::Vector || descriptor.Kind == DataKind::Matrix) {
    if (reply.size() < 4) return std::nullopt;
    if (descriptor.Kind == DataKind::Vector) {
      // The same two bytes read differently by kind: 2C 01 is DimX 300 for a vector, but DimY 44
      // and DimX 1 for a matrix.
      descriptor.DimX = static_cast<int>(readLittleEndian(reply, 2, 2));
    } else {
      descriptor.DimY = reply[2];
      descriptor.DimX = reply[3];
    }
  }
  return descriptor;
}

CommandRequest bufferLength() { return {DeviceCommand::bcBufferLength, {0}, 10}; }

std::optional<std::uint16_t> parseBufferLength(std::span<const std::uint8_t> reply) {
  if (reply.size() < 2) return std::nullopt;
  return static_cast<std::uint16_t>(readLittleEndian(reply, 0, 2));
}

std::optional<CommandRequest> baudRate(std::uint32_t rate) {
  // Half the rate is sent so that it fits 16 bits: 115200 becomes 57600, sent as 00 E1. Rates 0
  // and 1 halve to 0 and are refused, as is anything above 131071; an odd rate loses its last
  // unit.
  const std::uint32_t half = rate / 2;
  if (half == 0 || half > 0xFFFF) return std::nullopt;
  CommandRequest request{DeviceCommand::bcBaudRate, {}, 2};
  appendLittleEndian(request.Data, half, 2);
  return request;
}

CommandRequest echoMode(bool echoOn) {
  // The sense is inverted on the wire: 0 turns the echo on, 1 turns it off.
  return {DeviceCommand::bcEchoMode, {static_cast<std::uint8_t>(echoOn ? 0 : 1)}, 1};
}

CommandRequest releaseBus(std::uint8_t pcAddress, std::uint16_t pcId) {
  CommandRequest request{DeviceCommand::bcReleaseBus, {pcAddress}, 3};
  appendLittleEndian(request.Data, pcId, 2);
  return request;
}

CommandRequest reset() { return {DeviceCommand::bcReset, {}, 0}; }

CommandRequest deviceList(std::uint8_t pcAddress, std::uint16_t pcId,
                          std::uint8_t entriesReceived) {
  CommandRequest request{DeviceCommand::bcDeviceList, {pcAddress}, 255};
  appendLittleEndian(request.Data, pcId, 2);
  request.Data.push_back(entriesReceived);
  return request;
}

std::optional<DeviceListReply> parseDeviceList(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  // The first byte is read as signed, so 0xFF becomes -1.
  DeviceListReply list{static_cast<std::int8_t>(reply[0]), {}};
  // Entries are three bytes from byte 1 on. A reply of 8 bytes gives two entries, and its last
  // byte is ignored.
  for (std::size_t i = 1; i + 3 <= reply.size(); i += 3)
    list.Entries.push_back(
        {reply[i], static_cast<std::uint16_t>(readLittleEndian(reply, i + 1, 2))});
  return list;
}

CommandRequest storeChanges() { return {DeviceCommand::bcStoreChanges, {0xAC}, 1}; }

bool storeChangesNeedsRejoin(std::span<const std::uint8_t> reply) {
  // An empty reply counts as no rejoin needed.
  return !reply.empty() && (reply[0] & 0x02) != 0;
}

CommandRequest bootLoaderInfo() { return {DeviceCommand::bcBootLoaderInfo, {}, 10}; }

std::optional<BootLoaderInfo> parseBootLoaderInfo(std::span<const std::uint8_t> reply) {
  if (reply.size() < 6) return std::nullopt;
  return BootLoaderInfo{reply[0], static_cast<std::uint16_t>(readLittleEndian(reply, 1, 2)),
                        reply[3], reply[4], reply[5]};
}

}  // namespace reefdesk::commands
