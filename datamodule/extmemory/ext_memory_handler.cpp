// The external memory's life, its error, its geometry and the mapping
// between linear addresses and chip, page and offset.
#include "ext_memory_handler.h"

#include <algorithm>

#include "connection/kry_ms_connection.h"
#include "datamodel/device.h"

namespace reefdesk {

TExtMemoryHandler::TExtMemoryHandler(TMsDevice* ethernet, std::string name)
    : TComponent(std::move(name)), FEthernet(ethernet) {
  FreeNotification(FEthernet);
  Seek(0);
}

TExtMemoryHandler::~TExtMemoryHandler() { SetActive(false); }

void TExtMemoryHandler::Notification(TComponent* removed) {
  if (removed == FEthernet) FEthernet = nullptr;
  TComponent::Notification(removed);
}

void TExtMemoryHandler::SetError(int code) {
  if (FLastError == emeNone) FLastError = code;
}

bool TExtMemoryHandler::IsBusConnected() {
  return FEthernet != nullptr && FEthernet->RefreshConnectionObject() &&
         FEthernet->GetConnection()->GetBusConnected();
}

bool TExtMemoryHandler::ReadyForTraffic() {
  if (FLastError != emeNone) return false;
  if (IsBusConnected()) return true;
  SetError(emeNotConnected);
  return false;
}

void TExtMemoryHandler::SetReservedPages(int pages) {
  if (FActive || pages < 0 || pages >= kChipNumber * kPagesPerChip) return;
  FReservedPages = pages;
}

void TExtMemoryHandler::SetMaxPacketSize(int size) {
  FMaxPacketSize = std::clamp(size, 1, static_cast<int>(commands::kMaxExtMemoryPacket));
}

int TExtMemoryHandler::GetMaxAddress() const {
  return (kPagesPerChip * kChipNumber - FReservedPages) * kBytesPerPage - 1;
}

void TExtMemoryHandler::Seek(int address) {
  if (address < 0 || address > GetMaxAddress()) {
    SetError(emeOutOfRange);
    return;
  }
  if (IsBusConnected()) {
    Flush();
  } else {
    // Nothing can reach the module now: what waits to be written belongs
    // to the old position and must not land at the new one.
    DropPendingBytes();
    FPageDirty = false;
  }
  FPageLoaded = false;
  const int page = address / kBytesPerPage + FReservedPages;
  FOffset = address % kBytesPerPage;
  FChip = page / kPagesPerChip;
  FPage = page % kPagesPerChip;
}

int TExtMemoryHandler::GetPosition() const {
  const int position = (FChip * kPagesPerChip + FPage - FReservedPages) * kBytesPerPage + FOffset;
  return FActive && FPendingCount > 0 ? position + FPendingCount : position;
}

void TExtMemoryHandler::DropPendingBytes() {
  FPendingCount = 0;
  FPendingReadAhead = false;
}

}  // namespace reefdesk
