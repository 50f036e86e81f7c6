// The byte stream over the pages: opening and closing, reading with a packet
// read ahead, writing in packets that never cross a page end, and moving on
// from page to page.
#include <algorithm>

#include "ext_memory_handler.h"

namespace reefdesk {

void TExtMemoryHandler::SetActive(bool active) {
  if (!IsBusConnected()) {
    SetError(emeNotConnected);
    FActive = false;
    FPageLoaded = false;
    FPageDirty = false;
    DropPendingBytes();
    return;
  }
  if (active == FActive) return;
  if (active) FLastError = emeNone;
  if (!active && !Flush()) {
    FActive = false;
    return;
  }
  FActive = active;
  FPageLoaded = false;
  FPageDirty = false;
  DropPendingBytes();
}

bool TExtMemoryHandler::ReadyWhileOpen(TExtMemoryError notOpen) {
  if (!ReadyForTraffic()) return false;
  if (FActive) return true;
  SetError(notOpen);
  return false;
}

bool TExtMemoryHandler::StartTransfer(const unsigned char* bytes, int count,
                                      TExtMemoryError notOpen) {
  if (!ReadyWhileOpen(notOpen)) return false;
  if (bytes != nullptr && count > 0) return true;
  SetError(emeBadArgument);
  return false;
}

bool TExtMemoryHandler::Read(unsigned char* buffer, int count) {
  if (!StartTransfer(buffer, count, emeReadNotOpen)) return false;
  // Bytes written just before are sent first, so that they are neither
  // lost nor handed back as if read.
  if (!FPendingReadAhead && !WritePending()) return false;
  while (count > 0) {
    if (FPendingCount == 0) {
      if (!FPageLoaded && !LoadPage()) return false;
      const int size =
          FOffset + FMaxPacketSize >= kBytesPerPage ? kBytesPerPage - FOffset : FMaxPacketSize;
      if (!ReadPacket(size)) return false;
    }
    const int taken = std::min(count, FPendingCount);
    std::copy_n(FPacket.begin(), taken, buffer);
    std::copy(FPacket.begin() + taken, FPacket.begin() + FPendingCount, FPacket.begin());
    FPendingCount -= taken;
    buffer += taken;
    count -= taken;
    MovePosition(taken);
  }
  return true;
}

bool TExtMemoryHandler::ReadByte(unsigned char& byte) { return Read(&byte, 1); }

bool TExtMemoryHandler::Write(const unsigned char* bytes, int count) {
  if (!StartTransfer(bytes, count, emeWriteNotOpen)) return false;
  // Bytes read ahead are passed over, not written back: writing goes on
  // after them, where GetPosition says.
  if (FPendingReadAhead && FPendingCount > 0) {
    const int skipped = FPendingCount;
    DropPendingBytes();
    MovePosition(skipped);
  }
  while (count > 0) {
    if (!FPageLoaded && !LoadPage()) return false;
    int part = count;
    bool send = false;
    if (FOffset + FPendingCount + part >= kBytesPerPage) {
      send = true;
      part = kBytesPerPage - FOffset - FPendingCount;
    }
    if (FPendingCount + part >= FMaxPacketSize) {
      send = true;
      part = std::max(0, FMaxPacketSize - FPendingCount);
    }
    std::copy_n(bytes, part, FPacket.begin() + FPendingCount);
    FPendingCount += part;
    FPendingReadAhead = false;
    if (send && !WritePending()) return false;
    bytes += part;
    count -= part;
  }
  return true;
}

bool TExtMemoryHandler::WriteByte(unsigned char byte) { return Write(&byte, 1); }

bool TExtMemoryHandler::Flush() {
  if (!ReadyForTraffic()) return false;
  if (!FActive) {
    DropPendingBytes();
    return true;
  }
  // Bytes read ahead are still in the flash as they were: nothing to send.
  if (FPendingReadAhead) DropPendingBytes();
  if (!WritePending()) return false;
  if (FPageDirty) {
    if (!PageRequest(static_cast<int>(TMemoryAccessType::CommitPage), 0)) return false;
    FPageDirty = false;
  }
  return true;
}

bool TExtMemoryHandler::MovePosition(int count) {
  if (FLastError != emeNone) return false;
  if (FOffset + count < kBytesPerPage) {
    FOffset += count;
    return true;
  }
  if (!Flush()) return false;
  FPageLoaded = false;
  FOffset = 0;
  if (++FPage < kPagesPerChip) return true;
  FPage = 0;
  if (++FChip < kChipNumber) return true;
  FChip = 0;
  FPage = FReservedPages;
  SetError(emeOutOfRange);
  return false;
}

}  // namespace reefdesk
