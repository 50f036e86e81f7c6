// The command-16 exchanges of the external memory: page loads and commits,
// packet reads and writes, each reported to OnMemoryAccess.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "connection/kry_ms_connection.h"
#include "datamodel/device.h"
#include "ext_memory_handler.h"

namespace reefdesk {

namespace {

using commands::CommandRequest;
using commands::ExtMemoryRequest;

// The upper bound of the range check in PageRequest, which relies on this request having the
// highest number.
constexpr int kLastRequest = static_cast<int>(ExtMemoryRequest::WritePacket);

}  // namespace

// One buffer serves both directions: the request bytes go out from it and the reply comes back
// over them.
std::optional<int> TExtMemoryHandler::Exchange(const CommandRequest& request,
                                               std::vector<unsigned char>& reply) {
  // Never to whichever unit happens to be current: only to a selected module.
  if (FEthernet->GetDeviceInstance(FEthernet->GetSelectedDevice()) == nullptr) {
    SetError(emeCommandFailed);
    return std::nullopt;
  }
  // Sized for the longer of the two. With 6 request bytes and room for a reply of 132, the buffer
  // has 132 bytes, the rest zero.
  reply.assign(std::max(request.Data.size(), request.ReplyCapacity), 0);
  std::copy(request.Data.begin(), request.Data.end(), reply.begin());
  // Goes in as the number of request bytes and comes back as the length of the reply.
  int length = static_cast<int>(request.Data.size());
  if (!FEthernet->SendCommand(static_cast<unsigned char>(request.Command), reply.data(), &length,
                              static_cast<int>(request.ReplyCapacity))) {
    SetError(emeCommandFailed);
    return std::nullopt;
  }
  return length;
}

// Without a handler the transfer goes on, since abort then stays false.
bool TExtMemoryHandler::DoMemoryAccess(TMemoryAccessType type, int count) {
  bool abort = false;
  if (OnMemoryAccess) OnMemoryAccess(type, count, abort);
  return !abort;
}

// FPage already counts the reserved pages, so it goes into the command as it is, without another
// shift.
std::optional<CommandRequest> TExtMemoryHandler::BuildRequest(ExtMemoryRequest type,
                                                              int count) const {
  const auto page = static_cast<std::uint16_t>(FPage);
  const auto offset = static_cast<std::uint16_t>(FOffset);
  const auto chip = static_cast<std::uint8_t>(FChip);
  switch (type) {
    case ExtMemoryRequest::LoadPage:
      return commands::extMemoryLoadPage(page, chip);
    case ExtMemoryRequest::CommitPage:
      return commands::extMemoryCommitPage(page, chip);
    case ExtMemoryRequest::ReadPacket:
      if (count < 1) return std::nullopt;
      return commands::extMemoryReadPacket(offset, chip, static_cast<std::size_t>(count));
    case ExtMemoryRequest::WritePacket:
      // The bytes to send are taken from the start of FPacket, so a larger count would read past
      // its end.
      if (count < 1 || count > static_cast<int>(FPacket.size())) return std::nullopt;
      return commands::extMemoryWritePacket(
          offset, chip, std::span(FPacket).first(static_cast<std::size_t>(count)));
  }
  return std::nullopt;
}

// Refuses everything once an error is recorded, until the stream is opened again. The position is
// not moved here; that is left to the callers.
bool TExtMemoryHandler::PageRequest(int request, int count) {
  if (!ReadyForTraffic()) return false;
  if (request < 0 || request > kLastRequest) {
    SetError(emeUnknownRequest);
    return false;
  }
  const auto type = static_cast<ExtMemoryRequest>(request);
  const std::optional<CommandRequest> built = BuildRequest(type, count);
  if (!built) {
    SetError(emeBadArgument);
    return false;
  }
  std::vector<unsigned char> reply;
  const std::optional<int> replyLength = Exchange(*built, reply);
  if (!replyLength) return false;
  if (type == ExtMemoryRequest::ReadPacket) {
    // A reply of another length is not taken over, so FPacket and its count stay as they were.
    if (*replyLength != count) {
      SetError(emeReplyLength);
      return false;
    }
    std::copy_n(reply.begin(), count, FPacket.begin());
    FPendingCount = count;
    // Marks the bytes as read, so that Flush drops them instead of sending them to the module.
    FPendingReadAhead = true;
  }
  // The exchange is already done when the handler is asked, so an abort undoes nothing; it fails
  // this request and blocks those that follow.
  if (!DoMemoryAccess(type, count)) SetError(emeAborted);
  return FLastError == emeNone;
}

bool TExtMemoryHandler::LoadPage() {
  if (!PageRequest(static_cast<int>(ExtMemoryRequest::LoadPage), 0)) return false;
  FPageLoaded = true;
  return true;
}

bool TExtMemoryHandler::ReadPacket(int count) {
  if (!ReadyWhileOpen(emeReadNotOpen)) return false;
  if (count < 1 || count > FMaxPacketSize) {
    SetError(emeBadArgument);
    return false;
  }
  // Cleared first, so that a count left from an earlier packet cannot pass the comparison below.
  FPendingCount = 0;
  return PageRequest(static_cast<int>(ExtMemoryRequest::ReadPacket), count) &&
         FPendingCount == count;
}

bool TExtMemoryHandler::WritePending() {
  if (!ReadyWhileOpen(emeWriteNotOpen)) return false;
  if (FPendingCount <= 0) {
    FPendingCount = 0;
    return true;
  }
  if (!PageRequest(static_cast<int>(ExtMemoryRequest::WritePacket), FPendingCount)) return false;
  // Both the mark and the cleared count must come before MovePosition, which flushes at a page
  // end. With offset 200 and 64 bytes sent, 264 is reached: Flush calls this method again, finds
  // nothing pending, and commits the page because it is marked. A count left standing would send
  // the packet twice, and a missing mark would skip the commit.
  FPageDirty = true;
  const int sent = FPendingCount;
  FPendingCount = 0;
  MovePosition(sent);
  return true;
}

}  // namespace reefdesk
