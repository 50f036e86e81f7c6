#pragma once

// bcExtMemory (16): the Ethernet module's paged flash, reached through its
// page buffer: load a page into the buffer, read or write packets of it,
// commit it back. Pages and offsets go low byte first.

#include "device_command.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace reefdesk::commands {

enum class ExtMemoryRequest : std::uint8_t {
  LoadPage = 0,
  CommitPage = 1,
  ReadPacket = 2,
  WritePacket = 3,
};

// A write packet's request is five bytes followed by the packet.
inline constexpr std::size_t kMaxExtMemoryPacket = kMaxCommandData - 5;

CommandRequest extMemoryLoadPage(std::uint16_t page, std::uint8_t chip);
CommandRequest extMemoryCommitPage(std::uint16_t page, std::uint8_t chip);
// Empty for a size outside 1 to kMaxExtMemoryPacket.
std::optional<CommandRequest> extMemoryReadPacket(std::uint16_t offset, std::uint8_t chip,
                                                  std::size_t size);
std::optional<CommandRequest> extMemoryWritePacket(std::uint16_t offset, std::uint8_t chip,
                                                   std::span<const std::uint8_t> packet);

}  // namespace reefdesk::commands
