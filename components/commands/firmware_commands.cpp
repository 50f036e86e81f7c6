/*
 * Builds the requests of a firmware download and of the flash CRC check, and decodes the CRC
 * reply. Most requests are fixed bytes; a download line takes its command number from its marker.
 * A reply capacity of 0 marks the requests that accept no reply data.
 */
#include "firmware_commands.h"

#include "byte_order.h"

#include <string_view>

namespace reefdesk::commands {

CommandRequest enterBootLoader() { return {DeviceCommand::bcEnterBootLoader, {0x62}, 0}; }

CommandRequest holdForDimmableUpdate(std::uint8_t n) {
  return {DeviceCommand::bcHoldForDimmableUpdate, {2, n, 0}, 3};
}

CommandRequest downloadStart() { return {DeviceCommand::bcDownloadStart, {}, 0}; }

CommandRequest downloadEnd() { return {DeviceCommand::bcDownloadEnd, {}, 0}; }

std::optional<CommandRequest> downloadLine(char marker, std::span<const std::uint8_t> bytes) {
  // The order matters: a marker's position is added to 32, so ">" gives 32, "@" 33 and ":" 34.
  constexpr std::string_view kMarkers = ">@:";
  const auto position = kMarkers.find(marker);
  if (position == std::string_view::npos || bytes.size() > kMaxCommandData) return std::nullopt;
  const auto command = static_cast<DeviceCommand>(
      static_cast<std::uint8_t>(DeviceCommand::bcDownloadLine) + position);
  return CommandRequest{command, {bytes.begin(), bytes.end()}, 0};
}

CommandRequest leaveBootLoaderOfFoundUnit() { return {DeviceCommand::bcLeaveBootLoader, {0}, 1}; }

CommandRequest leaveBootLoaderOfCurrentDevice() {
  return {DeviceCommand::bcLeaveBootLoader, {}, 0};
}

CommandRequest flashCrc(std::uint32_t startAddress, std::uint32_t endAddress) {
  CommandRequest request{DeviceCommand::bcFlashCrc, {}, 8};
  // Unlike most commands, the high byte goes first: 0x00012000 is sent as 00 01 20 00.
  appendBigEndian(request.Data, startAddress, 4);
  appendBigEndian(request.Data, endAddress, 4);
  return request;
}

std::optional<std::uint32_t> parseFlashCrc(std::span<const std::uint8_t> reply) {
  // Up to 8 reply bytes are accepted, but only the first four are read.
  if (reply.size() < 4) return std::nullopt;
  return readBigEndian(reply, 0, 4);
}

}  // namespace reefdesk::commands
