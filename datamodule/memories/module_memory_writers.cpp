// The data module's long memory writers, the Ethernet module's external
// flash and the SMS module's image, with the marker of that image. They let
// the program process its events as they go, so each holds the poll off and
// refuses to start while another transfer runs.
#include <QCoreApplication>
#include <QIODevice>

#include "hydro_data_module.h"
#include "memory_transfer.h"

namespace reefdesk {

namespace {

// The memory handler's code for bytes of the caller that could not be taken.
constexpr int kStreamNotRead = 16;

// Holds the poll off for its lifetime, then gives it back the mode it had,
// unless the connection was dropped or is being dropped meanwhile: a
// disconnect leaves the poll off.
class TPollHold {
 public:
  explicit TPollHold(THydroDataModule& module) : FModule(module), FMode(module.FRefreshMode) {
    FModule.SetRefreshMode(0);
  }
  ~TPollHold() {
    if (FModule.KryMsConnection->GetBusConnected() && !FModule.FDisconnectPending)
      FModule.SetRefreshMode(FMode);
  }
  TPollHold(const TPollHold&) = delete;
  TPollHold& operator=(const TPollHold&) = delete;

 private:
  THydroDataModule& FModule;
  const std::uint8_t FMode;
};

int Percent(qint64 done, qint64 total) {
  return total > 0 ? static_cast<int>(done * 100 / total) : 100;
}

}  // namespace

int THydroDataModule::EraseExtMemoryPages(int firstPage, int endPage) {
  if (firstPage >= endPage) return emeNone;
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted()) return memories::kMemoryTransferRunning;
  TExtMemoryHandler& memory = *FExtMemoryHandler;
  const int reserved = memory.GetReservedPages();
  const int pageSize = memory.GetBytesPerPage();
  memory.SetActive(true);
  memory.Seek((firstPage - reserved) * pageSize);
  const int end = (endPage - reserved) * pageSize;
  while (memory.GetLastError() == emeNone && memory.GetPosition() < end) memory.WriteByte(0);
  memory.SetActive(false);
  return memory.GetLastError();
}

int THydroDataModule::WriteStreamToExtMemory(QIODevice* stream, TUpdateProgressWindow* window,
                                             int firstPage) {
  if (stream == nullptr) return emeBadArgument;
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted()) return memories::kMemoryTransferRunning;
  const THourGlassCursor hourGlass(FUi);
  const TPollHold pollHeld(*this);
  TExtMemoryHandler& memory = *FExtMemoryHandler;
  stream->seek(0);
  memory.SetActive(true);
  memory.Seek((firstPage - memory.GetReservedPages()) * memory.GetBytesPerPage());
  const qint64 size = stream->size();
  bool streamRead = true;
  while (stream->pos() < size && memory.GetLastError() == emeNone) {
    char byte = 0;
    if (!stream->getChar(&byte)) {
      streamRead = false;
      break;
    }
    memory.WriteByte(static_cast<unsigned char>(byte));
    if (FMainWindow != nullptr)
      FMainWindow->ShowFileSystemProgress(Percent(stream->pos(), size), window);
    QCoreApplication::processEvents();
  }
  memory.SetActive(false);
  if (memory.GetLastError() == emeNone && !streamRead) return kStreamNotRead;
  return memory.GetLastError();
}

bool THydroDataModule::SelectSmsModule() {
  ModuloSMS->UpdateSelectedDevice();
  return ModuloSMS->GetDeviceInstance(ModuloSMS->GetSelectedDevice()) != nullptr;
}

memories::TSmsImageMarker THydroDataModule::GetSmsLanguageImageState() {
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted() || !SelectSmsModule()) return memories::TSmsImageMarker::NotRead;
  memories::TSmsImageMarkerBytes marker{};
  if (!KryMsConnection->ReadByAddress(ModuloSMS, 0, marker.data(), static_cast<int>(marker.size()),
                                      memories::kSmsImageMemoryType))
    return memories::TSmsImageMarker::NotRead;
  return memories::SmsImageMarker(marker);
}

bool THydroDataModule::SmsModuleHasLanguageImage() {
  return GetSmsLanguageImageState() == memories::TSmsImageMarker::Valid;
}

bool THydroDataModule::MarkSmsLanguageImage(bool valid) {
  FUi.SetScreenCursor(TScreenCursor::HourGlass);
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted() || !SelectSmsModule()) return false;
  const memories::TSmsImageMarkerBytes marker = memories::SmsImageMarkerBytes(valid);
  return KryMsConnection->WriteByAddress(
      ModuloSMS, 0, marker.data(), static_cast<int>(marker.size()), memories::kSmsImageMemoryType);
}

int THydroDataModule::WriteSmsLanguageImage(QIODevice* stream, TUpdateProgressWindow* window) {
  if (stream == nullptr) return memories::siwNoStream;
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted()) return memories::kMemoryTransferRunning;
  const THourGlassCursor hourGlass(FUi);
  const TPollHold pollHeld(*this);
  stream->seek(0);
  const qint64 size = stream->size();
  for (int address = 0; stream->pos() < size; address += memories::kSmsImageBlockSize) {
    const QByteArray bytes = stream->read(memories::kSmsImageBlockSize);
    if (bytes.isEmpty()) return memories::siwBlockNotWritten;
    const memories::TSmsImageBlock block = memories::SmsImageBlock(bytes, address);
    // Memory requests go to the bus library's current unit, which the events
    // processed after the last block may have changed.
    if (!SelectSmsModule() || !KryMsConnection->WriteByAddress(ModuloSMS, address, block.data(),
                                                               static_cast<int>(block.size()),
                                                               memories::kSmsImageMemoryType))
      return memories::siwBlockNotWritten;
    if (window != nullptr) window->SetPercent(Percent(stream->pos(), size));
    QCoreApplication::processEvents();
  }
  return memories::siwDone;
}

}  // namespace reefdesk
