/*
 * Builds the requests that work on the paged flash. Each one starts with the same four bytes: the
 * sub-request number, a 16-bit page or offset, and the chip. The two packet requests add a size
 * byte, and a write then adds the packet itself.
 */
#include "ext_memory_commands.h"

#include "byte_order.h"

namespace reefdesk::commands {
namespace {

// Every sub-request accepts a reply as long as a whole frame.
constexpr std::size_t kReplyCapacity = 256;

// Loading page 0x0123 of chip 1 gives the data 00 23 01 01.
CommandRequest subRequest(ExtMemoryRequest kind, std::uint16_t pageOrOffset, std::uint8_t chip) {
  CommandRequest request{
      DeviceCommand::bcExtMemory, {static_cast<std::uint8_t>(kind)}, kReplyCapacity};
  appendLittleEndian(request.Data, pageOrOffset, 2);
  request.Data.push_back(chip);
  return request;
}

// The upper limit is 251 - 5 = 246, so a full write packet exactly fills a request and its size
// always fits the one size byte. Size 0 is refused too.
bool isPacketSize(std::size_t size) { return size >= 1 && size <= kMaxExtMemoryPacket; }

}  // namespace

CommandRequest extMemoryLoadPage(std::uint16_t page, std::uint8_t chip) {
  return subRequest(ExtMemoryRequest::LoadPage, page, chip);
}

CommandRequest extMemoryCommitPage(std::uint16_t page, std::uint8_t chip) {
  return subRequest(ExtMemoryRequest::CommitPage, page, chip);
}

std::optional<CommandRequest> extMemoryReadPacket(std::uint16_t offset, std::uint8_t chip,
                                                  std::size_t size) {
  if (!isPacketSize(size)) return std::nullopt;
  CommandRequest request = subRequest(ExtMemoryRequest::ReadPacket, offset, chip);
  request.Data.push_back(static_cast<std::uint8_t>(size));
  return request;
}

std::optional<CommandRequest> extMemoryWritePacket(std::uint16_t offset, std::uint8_t chip,
                                                   std::span<const std::uint8_t> packet) {
  // Checked before the size is narrowed to a byte, which would otherwise wrap from 256 to 0.
  if (!isPacketSize(packet.size())) return std::nullopt;
  CommandRequest request = subRequest(ExtMemoryRequest::WritePacket, offset, chip);
  request.Data.push_back(static_cast<std::uint8_t>(packet.size()));
  request.Data.insert(request.Data.end(), packet.begin(), packet.end());
  return request;
}

}  // namespace reefdesk::commands
