/*
 * Runs the two module updates from start to finish. Prepare checks bus, file, target and firmware
 * and returns a TRun, or nothing when the call must end; SendFirmware then opens the progress
 * window in that run and downloads. After that the paths part: the Ethernet update deals with the
 * data items before the memory image and compares CRCs at the end, while the SMS update writes its
 * image first and brackets the work with a validity marker. The bus answer time-out is shared
 * state that the steps change, so each public method holds a TAnswerTimeoutReset while it does so.
 */
#include "module_updates.h"

#include <QBuffer>
#include <QFileInfo>
#include <chrono>

#include "crc32.h"
#include "firmware_commands.h"
#include "firmware_images.h"
#include "flash_crc_check.h"
#include "form_aggiorna.h"
#include "hydro_data_module.h"
#include "progress_callback.h"
#include "update_flow.h"
#include "update_library_file.h"
#include "update_texts.h"
#include "waiting_boot_loaders.h"
#include "write_back.h"

namespace reefdesk {

namespace updates {

// What tells the two modules' updates apart.
struct TModuleKind {
  // A pointer to member lets the two constant tables below name a device before a data module
  // exists; Prepare applies it to its own FModule.
  TMsDevice* THydroDataModule::*Device;
  int Mode;
  int Caption;
  int Missing;
  int LibraryNotLoaded;
  int FirmwareUnreadable;
  int FirmwareFailed;  // also when no module and no boot loader answers
  int NotBack;
};

}  // namespace updates

namespace {

namespace texts = updates::texts;
using namespace std::chrono_literals;

constexpr int kDownloadAnswerTimeout = 5000;  // ms
constexpr int kDownloadBootTime = 4000;       // ms
constexpr int kBootBaudRate = 9600;
constexpr int kAnswerTimeout = 500;  // ms, what the flows leave behind
constexpr const char* kNoTarget = "-1000";

const updates::TModuleKind kEthernet{
    &THydroDataModule::ModuloEthernet, TFormAggiorna::kModeEthernet,
    texts::kCaptionEthernet,           texts::kEthernetFileMissing,
    texts::kEthernetLibraryNotLoaded,  texts::kEthernetFirmwareUnreadable,
    texts::kEthernetFirmwareFailed,    texts::kEthernetNotBack};
const updates::TModuleKind kSms{&THydroDataModule::ModuloSMS, TFormAggiorna::kModeSms,
                                texts::kCaptionSms,           texts::kSmsFileMissing,
                                texts::kSmsLibraryNotLoaded,  texts::kSmsFirmwareUnreadable,
                                texts::kSmsFirmwareFailed,    texts::kSmsNotBack};

// Gives the bus its everyday answer time-out back on every way out.
class TAnswerTimeoutReset {
 public:
  explicit TAnswerTimeoutReset(TKryMsConnection& bus) : FBus(bus) {}
  // Runs on early returns too. In the updates this object is declared after the run, so it is
  // destroyed first and the time-out is back before the window goes.
  ~TAnswerTimeoutReset() { FBus.SetAnswerTimeout(kAnswerTimeout); }
  TAnswerTimeoutReset(const TAnswerTimeoutReset&) = delete;
  TAnswerTimeoutReset& operator=(const TAnswerTimeoutReset&) = delete;

 private:
  TKryMsConnection& FBus;
};

std::optional<QByteArray> LibraryImage(const peresources::ResourceLibrary& library,
                                       std::uint16_t id, std::int64_t* enciphered = nullptr) {
  const auto image = updates::FindLibraryImage(library, id);
  if (!image || image->empty()) return std::nullopt;
  // The size before deciphering, which the flows use as the progress total; it is left untouched
  // when the image is missing or empty.
  if (enciphered != nullptr) *enciphered = static_cast<std::int64_t>(image->size());
  return updates::DecipherImage(*image);
}

std::uint32_t CrcOf(const QByteArray& image) {
  TCrc32 crc;
  crc.Update({reinterpret_cast<const std::uint8_t*>(image.constData()),
              static_cast<std::size_t>(image.size())});
  return crc.Value();
}

int StartPageOf(THydroDataModule& module) {
  TMsBaseData& item = *module.FileSystemStartPage;
  return item.GetDefined() ? static_cast<int>(item.GetValue())
                           : updates::kDefaultFileSystemStartPage;
}

}  // namespace

// The state of one module update.
struct TModuleUpdates::TRun {
  const updates::TModuleKind& Kind;
  TMsDevice& Module;
  TMsDevice* Target = nullptr;  // the module, or the boot loaders on the boot path
  bool BootPath = false;
  int BootAddress = 0;
  peresources::ResourceLibrary Library;
  std::string Firmware;
  // Null until SendFirmware makes it; the later steps use it unchecked.
  std::unique_ptr<TFormAggiorna> Window;
};

TModuleUpdates::TModuleUpdates(THydroDataModule& module) : FModule(module) {}

TModuleUpdates::~TModuleUpdates() = default;

QString TModuleUpdates::Text(int number) const { return FModule.Translator->GetString(number); }

void TModuleUpdates::ShowBox(int text, int caption, bool error, const QString& value) {
  QString message = Text(text);
  // A null value leaves the text alone, while an empty but non-null one would still replace each
  // %s. A download result of 5 thus appears where %s stood.
  if (!value.isNull()) message.replace(QStringLiteral("%s"), value);
  FModule.Ui().ShowMessage(message, Text(caption),
                           error ? TMessageIcon::Error : TMessageIcon::Information);
}

std::optional<TModuleUpdates::TRun> TModuleUpdates::Prepare(const updates::TModuleKind& kind,
                                                            const QString& path) {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  // A session the controller update gave up waits for its disconnect: nothing more is sent.
  if (!bus.GetBusConnected() || FModule.FDisconnectPending) return std::nullopt;
  if (!QFileInfo(path).isFile()) {
    ShowBox(kind.Missing, kind.Caption, true);
    return std::nullopt;
  }
  TMsDevice& module = *(FModule.*kind.Device);
  TMsDevice& boots = *FModule.BootLoaders;
  TMsDevice* target = &module;
  int bootAddress = 0;
  // With no unit of this kind connected, the update goes to the first boot loader that waits for
  // the kind's model; a connected unit is preferred.
  if (module.GetDeviceCount() == 0) {
    const auto boot = updates::FirstWaitingBootLoader(boots, module.GetModel());
    if (!boot) {
      ShowBox(kind.FirmwareFailed, kind.Caption, true, QLatin1String(kNoTarget));
      return std::nullopt;
    }
    // The selection must stay on this entry until TakeBackFromBootLoader, which deletes whatever
    // boot loader is selected.
    boots.SetSelectedDevice(*boot);
    bootAddress = boots.GetDeviceInstance(*boot)->Address;
    target = &boots;
  } else {
    module.SetSelectedDevice(0);
  }
  auto library = updates::OpenUpdateLibrary(path);
  if (!library) {
    ShowBox(kind.LibraryNotLoaded, kind.Caption, true);
    return std::nullopt;
  }
  const auto plain = LibraryImage(*library, updates::kModuleFirmwareId);
  const auto firmware = plain ? updates::FirmwareText(*plain) : std::nullopt;
  if (!firmware) {
    ShowBox(kind.FirmwareUnreadable, kind.Caption, true);
    return std::nullopt;
  }
  return TRun{kind,      module, target, target != &module, bootAddress, std::move(*library),
              *firmware, nullptr};
}

// Returns 0 on success, otherwise the number the failure box shows. The window stays open and the
// long answer time-out stays set for the caller's next steps.
int TModuleUpdates::SendFirmware(TRun& run, bool pollOff) {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  run.Window = std::make_unique<TFormAggiorna>(FModule);
  run.Window->SetMode(run.Kind.Mode);
  // Must live through UpgradeFirmware and end before the window it was given; the run keeps the
  // window past this method's return.
  const updates::TProgressCallback callback(bus, *run.Window);
  bus.SetAnswerTimeout(kDownloadAnswerTimeout);
  bus.SetBootBaudRate(kBootBaudRate);
  run.Window->show();
  run.Window->EndStep(!run.BootPath);
  run.Window->SetStep(2);
  // Must be set before the first progress call, as OnProgress measures against it, and before
  // Firmware is cleared below.
  run.Window->FTotal = static_cast<std::int64_t>(run.Firmware.size());
  bus.SetBootTime(kDownloadBootTime);
  // Whoever passes true must call SetRefreshMode(1) on each way out; this method does not restore
  // it.
  if (pollOff) FModule.SetRefreshMode(0);
  const int result = run.Target->UpgradeFirmware(run.Firmware, true, {});
  run.Firmware.clear();
  return result;
}

bool TModuleUpdates::TakeBackFromBootLoader(TRun& run) {
  // The new unit is connected at the boot loader's address first; if that fails, the boot loader's
  // entry is kept.
  if (!run.Module.ConnectNewDevice(run.BootAddress)) return false;
  FModule.BootLoaders->DeleteSelectedDevice();
  return true;
}

void TModuleUpdates::UpdateEthernetModule(const QString& path) {
  const updates::TUpdateFlow flow(FModule);
  auto run = Prepare(kEthernet, path);
  if (!run) return;
  const TAnswerTimeoutReset answerTimeout(*FModule.KryMsConnection);
  // Read before the download, because the same item is refreshed below once the new firmware is on
  // the module.
  const int oldStart = run->BootPath ? updates::kDefaultFileSystemStartPage : StartPageOf(FModule);
  int newStart = updates::kDefaultFileSystemStartPage;

  const int result = SendFirmware(*run, false);
  if (result != 0) {
    run->Window->EndStep(false);
    run->Window.reset();
    ShowBox(texts::kEthernetFirmwareFailed, texts::kCaptionEthernet, true, QString::number(result));
    return;
  }
  run->Window->EndStep(true);
  run->Window->SetStep(4);
  if (run->BootPath) {
    // No items are written back to a rescued module, so this step carries the error mark even when
    // the module is then taken back.
    run->Window->EndStep(false);
    if (!TakeBackFromBootLoader(*run)) {
      run->Window.reset();
      ShowBox(texts::kEthernetNotBack, texts::kCaptionEthernet, true);
      return;
    }
  } else {
    updates::WriteBackItems(run->Module);
    run->Window->EndStep(true);
    TMsBaseData& startPage = *FModule.FileSystemStartPage;
    // If the item is not defined, nothing is erased and the image goes to page 33; otherwise the
    // old and the new start page are both passed to the erase, and the new one is used from here
    // on.
    if (startPage.CheckDefined()) {
      startPage.UpdateDataInstance();
      newStart = static_cast<int>(startPage.GetValue());
      FModule.EraseExtMemoryPages(oldStart, newStart);
    }
  }
  WriteFileSystem(*run, newStart);
}

void TModuleUpdates::WriteFileSystem(TRun& run, int startPage) {
  run.Window->SetStep(5);
  std::int64_t enciphered = 0;
  const auto image = LibraryImage(run.Library, updates::kModuleMemoryImageId, &enciphered);
  run.Window->FTotal = enciphered;
  if (!image) {
    ShowBox(texts::kEthernetLibraryUnreadable, texts::kEthernetCaption, true);
    return;
  }
  const std::uint32_t crc = CrcOf(*image);
  QBuffer stream;
  stream.setData(*image);
  stream.open(QIODevice::ReadOnly);
  FModule.SetDeviceEchoOff(*FModule.ModuloEthernet);
  // Clears the count the firmware download left, which SetStep does not do.
  run.Window->OnProgress(0, 0);
  const int error = FModule.WriteStreamToExtMemory(&stream, run.Window.get(), startPage);
  // Placed before the error check so that the echo comes back after a failed write as well.
  FModule.SetDeviceEchoOn(*FModule.ModuloEthernet);
  if (error != 0) {
    ShowBox(texts::kEthernetFileSystemFailed, texts::kEthernetCaption, true,
            QString::number(error));
    return;
  }
  // The wait grows with the image: 200000 bytes allow 100000 ms. The caller's TAnswerTimeoutReset
  // takes it back.
  FModule.KryMsConnection->SetAnswerTimeout(updates::FlashCrcAnswerTimeout(image->size()));
  const auto reply =
      FModule.ModuloEthernet->SendCommand(updates::FlashCrcRequest(startPage, image->size()));
  const std::optional<std::uint32_t> moduleCrc =
      reply ? commands::parseFlashCrc(*reply) : std::nullopt;
  const updates::TCrcOutcome outcome = updates::CompareFlashCrc(crc, moduleCrc);
  // The 0 for a missing CRC never reaches the text, since only Different prints it and that needs
  // an answer.
  const updates::TCrcBox box =
      updates::FlashCrcBox(outcome, crc, moduleCrc.value_or(0), Text(texts::kEthernetUpdated),
                           Text(texts::kCaptionEthernet));
  FModule.Ui().ShowMessage(box.Text, box.Caption,
                           box.Error ? TMessageIcon::Error : TMessageIcon::Information);
}

bool TModuleUpdates::IsEthernetFileSystemCurrent(const QString& path) {
  // True here means only that there is nothing to compare, as it does for a library without the
  // image and for a module that gives no CRC.
  if (!QFileInfo(path).isFile() || !FModule.HasEthernetModule()) return true;
  std::optional<QByteArray> image;
  if (const auto library = updates::OpenUpdateLibrary(path))
    image = LibraryImage(*library, updates::kModuleMemoryImageId);
  if (!image) return true;
  const std::uint32_t crc = CrcOf(*image);
  const TAnswerTimeoutReset answerTimeout(*FModule.KryMsConnection);
  FModule.KryMsConnection->SetAnswerTimeout(updates::FlashCrcAnswerTimeout(image->size()));
  const auto reply = FModule.ModuloEthernet->SendCommand(
      updates::FlashCrcRequest(StartPageOf(FModule), image->size()));
  const std::optional<std::uint32_t> moduleCrc =
      reply ? commands::parseFlashCrc(*reply) : std::nullopt;
  return updates::CompareFlashCrc(crc, moduleCrc) != updates::TCrcOutcome::Different;
}

void TModuleUpdates::UpdateSmsModule(const QString& path) {
  const updates::TUpdateFlow flow(FModule);
  auto run = Prepare(kSms, path);
  if (!run) return;
  const TAnswerTimeoutReset answerTimeout(*FModule.KryMsConnection);
  // Until the new image is written the module's memory is marked not valid,
  // so that a run cut short finds the module due again.
  if (!run->BootPath && !FModule.MarkSmsLanguageImage(false)) {
    FModule.Ui().SetScreenCursor(TScreenCursor::Default);
    ShowBox(texts::kSmsMarkerNotWritten, texts::kCaptionSms, true);
    return;
  }
  FModule.Ui().SetScreenCursor(TScreenCursor::Default);
  // The true stops the poll, so every return below this line first sets the refresh mode to 1.
  const int result = SendFirmware(*run, true);
  if (result != 0) {
    run->Window->EndStep(false);
    run->Window.reset();
    FModule.SetRefreshMode(1);
    ShowBox(texts::kSmsFirmwareFailed, texts::kCaptionSms, true, QString::number(result));
    return;
  }
  run->Window->EndStep(true);
  if (run->BootPath && !TakeBackFromBootLoader(*run)) {
    run->Window.reset();
    FModule.SetRefreshMode(1);
    ShowBox(texts::kSmsNotBack, texts::kCaptionSms, true);
    return;
  }
  run->Window->SetStep(5);
  std::int64_t enciphered = 0;
  const auto image = LibraryImage(run->Library, updates::kModuleMemoryImageId, &enciphered);
  run->Window->FTotal = enciphered;
  if (!image) {
    FModule.SetRefreshMode(1);
    ShowBox(texts::kSmsLibraryUnreadable, texts::kCaptionSms, true);
    return;
  }
  QBuffer stream;
  stream.setData(*image);
  stream.open(QIODevice::ReadOnly);
  FModule.SetDeviceEchoOff(*FModule.ModuloSMS);
  run->Window->OnProgress(0, 0);
  FModule.FSleeper->Sleep(2000ms);
  const int error = FModule.WriteSmsLanguageImage(&stream, run->Window.get());
  FModule.SetDeviceEchoOn(*FModule.ModuloSMS);
  if (error != 0) {
    run->Window->EndStep(false);
    // The poll is not left stopped behind a failed write.
    FModule.SetRefreshMode(1);
    ShowBox(texts::kSmsImageFailed, texts::kCaptionSms, true, QString::number(error));
    return;
  }
  run->Window->EndStep(true);
  FModule.FSleeper->Sleep(2000ms);
  // Step 4 follows step 5 here: the items go back only after the image is written, the reverse of
  // the Ethernet order.
  run->Window->SetStep(4);
  if (run->BootPath) {
    run->Window->EndStep(false);
  } else {
    updates::WriteBackItems(*FModule.ModuloSMS);
    run->Window->EndStep(true);
  }
  FModule.FSleeper->Sleep(2000ms);
  // Marked valid last, after the image and the items, and on the boot path too, where the module
  // has been taken back by now.
  const bool marked = FModule.MarkSmsLanguageImage(true);
  FModule.Ui().SetScreenCursor(TScreenCursor::Default);
  FModule.SetRefreshMode(1);
  // Still step 4: a failed marker replaces its tick with the error mark, and on the boot path the
  // error mark set above stays either way.
  run->Window->EndStep(marked);
  if (marked)
    ShowBox(texts::kSmsUpdated, texts::kCaptionSms, false);
  else
    ShowBox(texts::kSmsMarkerNotValid, texts::kCaptionSms, true);
}

}  // namespace reefdesk
