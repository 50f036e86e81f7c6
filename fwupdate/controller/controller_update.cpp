/*
 * Carries a controller firmware update from the menu click to the final message. A library is
 * chosen and checked, a target is picked among the connected controller and the boot loaders, and
 * the images are read. Then a fixed list of steps works on one shared TRun: each returns nothing
 * to go on, or an exit code that ends the run. Finish looks up the rule for that code and does the
 * cleanup, message and session end it asks for. FLastValue carries a bus or download error from
 * the failing step to that message.
 */
#include "controller_update.h"

#include <QBuffer>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <chrono>
#include <utility>

#include "configuration_backup.h"
#include "controller_languages.h"
#include "date_time_serial.h"
#include "firmware_image_check.h"
#include "form_aggiorna.h"
#include "form_scelta_controller.h"
#include "form_selezione_firmware.h"
#include "hydro_data_module.h"
#include "language_choice.h"
#include "translator/translator.h"
#include "update_files.h"
#include "update_flow.h"
#include "update_library_file.h"
#include "update_texts.h"
#include "validity_windows.h"

namespace reefdesk {

namespace {

namespace texts = updates::texts;
using updates::TUpdateExit;
using namespace std::chrono_literals;
using TExitOr = std::optional<TUpdateExit>;

constexpr unsigned char kEnterBootLoader = 2;
constexpr unsigned char kBootLoaderMark = 98;  // 'b'
constexpr unsigned char kLeaveBootLoader = 37;
constexpr int kRejected = 15;  // the bus error of a request the unit refused
constexpr int kNoActiveLanguage = 255;
constexpr int kDownloadAnswerTimeout = 15000;  // ms
constexpr int kDownloadBootTime = 3000;        // ms
constexpr int kAfterDownloadBaudRate = 9600;
constexpr int kNewBootLoaderVersion = 4;     // from this one on no updater is needed
// Major version in the high byte, minor in the low one: 1 * 256 + 20.
constexpr int kFirstNewLcdVersion = 0x0114;  // 1.20
constexpr int kLcdDefault = 50;
constexpr int kOldFunctionKeys = 1;
constexpr int kComplexProgramsVersion = 0x700;

bool ExistingFile(const QString& path) { return !path.isEmpty() && QFile::exists(path); }

// A boot loader the update may take: the controller's own, or one of a unit
// that does not know what it is.
bool IsUsableBootLoader(const TDeviceDescriptor& boot, int controllerModel) {
  return boot.BootStatus == 0 && (boot.AppModel == controllerModel || boot.AppModel == 0);
}

}  // namespace

// Does not fail: a kind other than 2 or 3 gets the general pattern. PatternForChosenModel is the
// one that refuses unknown kinds.
const char* PatternForHardwareKind(int kind) {
  switch (kind) {
    case 0x2:
      return patterns::kControllerKtr020;
    case 0x3:
      return patterns::kControllerKtr025;
    default:
      return patterns::kController;
  }
}

// The kind is the upper half of the low byte: 0x25 gives 2 and its own pattern, 0x05 gives 0 and
// the general one, 0x40 gives 4 and is refused.
std::optional<const char*> PatternForChosenModel(int choice) {
  const int kind = (choice & 0xF0) >> 4;
  if (kind == 0 || kind == 0x2 || kind == 0x3) return PatternForHardwareKind(kind);
  return std::nullopt;
}

// The locals of one run.
struct TControllerUpdate::TRun {
  // Set when the target is already in its boot loader; the backup, the language mark and the entry
  // command are then skipped.
  bool BootPath = false;
  // Whether the controller's values had been read when the run began. It stays false on the boot
  // path, so nothing is written back from memory there.
  bool DataLoaded = false;
  int SavedLanguage = 0;
  int KeyLayout = 0;
  bool OldLcd = false;
  bool WasAbove700 = false;
  // Not owned: points to the module's Master or BootLoaders, and stays null when the bus is not
  // connected.
  TMsDevice* Target = nullptr;
  std::vector<std::uint8_t> Firmware;
  // Empty when the library carries no updater, which ends the run only if the unit's boot loader
  // turns out to need one.
  std::optional<std::vector<std::uint8_t>> BootUpdater;
  std::unique_ptr<TFormAggiorna> Window;
  QString Backup;
  // The answer timeout from before the first download. Filled once, so that a second download does
  // not keep the raised value as the original.
  std::optional<int> KeptAnswerTimeout;
};

// Members are initialised in the order of their declaration, so FOpenDialogFirmwareFolder has to
// be declared before FFirmwareFolder, whose initialiser moves the string away.
TControllerUpdate::TControllerUpdate(THydroDataModule& module, TControllerLanguages& languages,
                                     TControllerUpdateHost& host, QString firmwareFolder,
                                     QString configurationsFolder)
    : FOpenDialogFirmwareFolder(firmwareFolder),
      FModule(module),
      FLanguages(languages),
      FHost(host),
      FFirmwareFolder(std::move(firmwareFolder)),
      FConfigurationsFolder(std::move(configurationsFolder)) {}

TControllerUpdate::~TControllerUpdate() = default;

int TControllerUpdate::BusError() { return FModule.KryMsConnection->GetLastError(); }

void TControllerUpdate::ShowExit(const updates::TUpdateExitRule& rule, std::optional<int> value) {
  if (rule.Form == updates::TBoxForm::None) return;
  const QString text =
      updates::UpdateExitMessage(rule, FModule.Translator->GetString(rule.Text), value);
  FModule.Ui().ShowMessage(text, FModule.Translator->GetString(texts::kControllerUpdateCaption),
                           TMessageIcon::Error);
}

// The actions that need something from the run check that it is there, so an empty TRun may be
// passed, as SelectUpdateLibrary does. The progress window is closed before the message box opens,
// and the session is ended last, after the user has seen the reason.
void TControllerUpdate::Finish(TRun& run, TUpdateExit exit, std::optional<int> value) {
  const updates::TUpdateExitRule& rule = updates::UpdateExitRule(exit);
  if (rule.Does(updates::kBringControllerBack) && run.DataLoaded) BringControllerBack(run);
  if (rule.Does(updates::kFailStep) && run.Window) run.Window->EndStep(false);
  if (rule.Does(updates::kPollOn)) FModule.SetRefreshMode(1);
  if (rule.Does(updates::kRestoreAnswerTimeout) && run.KeptAnswerTimeout)
    FModule.KryMsConnection->SetAnswerTimeout(*run.KeptAnswerTimeout);
  if (rule.Does(updates::kUnload)) FModule.UnloadUpdateLibrary();
  run.Window.reset();
  FModule.Ui().SetScreenCursor(TScreenCursor::Default);
  ShowExit(rule, value);
  // Backup is empty when no save was tried or the save failed, so only a file written by this run
  // is removed.
  if (rule.Does(updates::kDeleteBackup) && !run.Backup.isEmpty()) QFile::remove(run.Backup);
  switch (rule.Session) {
    case updates::TSessionAfter::Kept:
      break;
    case updates::TSessionAfter::Disconnect:
      FHost.DisconnectSystem();
      break;
    case updates::TSessionAfter::ScheduledDisconnect:
      FModule.ScheduleDisconnect();
      break;
  }
}

// A path that already leads to a file is kept without asking, and the pattern then goes unused. On
// false, Finish has already run here with this function's own empty TRun, so the caller has no
// exit of its own to report for it.
bool TControllerUpdate::SelectUpdateLibrary(const QString& pattern) {
  TRun run;
  if (!ExistingFile(FModule.FUpdateLibraryPath)) {
    std::vector<TUpdateFile> libraries;
    if (!FindUpdateFiles(&libraries, FFirmwareFolder, pattern, true, false)) {
      Finish(run, TUpdateExit::A01);
      return false;
    }
    FModule.UnloadUpdateLibrary();
    TFormSelezioneFirmware dialog(*FModule.Translator, std::move(libraries));
    if (FModule.Ui().RunModal(dialog) != QDialog::Accepted) {
      Finish(run, TUpdateExit::NoLibraryChosen);
      return false;
    }
    FModule.SetUpdateLibraryPath(dialog.GetSelectedLibrary());
    // ActionProgrammaExecute compares this index with 1 for the flag it hands to ProgramLanguages;
    // a library picked from the list makes that flag false.
    FOpenDialogFirmwareFilterIndex = 2;
  }
  if (!ExistingFile(FModule.FUpdateLibraryPath)) {
    Finish(run, TUpdateExit::A02);
    return false;
  }
  if (FModule.GetUpdateFirmwareCount() != 2) {
    Finish(run, TUpdateExit::A03);
    return false;
  }
  if (FModule.GetUpdateCompatibilityValue() != 0) {
    Finish(run, TUpdateExit::A30);
    return false;
  }
  return true;
}

// Asks the best source first: a library already set needs no search, so the general pattern will
// do; a connected controller gives its hardware revision; failing both, the boot loaders found are
// looked through.
const char* TControllerUpdate::PatternForController() {
  if (ExistingFile(FModule.FUpdateLibraryPath)) return patterns::kController;
  if (FModule.Master->GetDeviceCount() > 0)
    return PatternForHardwareKind(updates::ControllerKind(FModule.GetControllerHardwareRevision()));
  const char* pattern = patterns::kController;
  TMsDevice& boots = *FModule.BootLoaders;
  for (int i = 0; i < boots.GetDeviceCount(); ++i) {
    const TDeviceDescriptor* boot = boots.GetDeviceDescriptor(i);
    if (boot == nullptr || !IsUsableBootLoader(*boot, FModule.Master->GetModel())) continue;
    // The upper half of the byte is the kind: 0x35 gives 3. Other kinds leave the pattern as it
    // was.
    const int kind = boot->HardwareKind >> 4;
    if (kind == 0x2 || kind == 0x3) pattern = PatternForHardwareKind(kind);
  }
  return pattern;
}

// A connected controller goes before any boot loader; without one, the first usable boot loader is
// taken. An empty result means that run.Target is set.
TExitOr TControllerUpdate::TakeTarget(TRun& run) {
  TMsDevice& master = *FModule.Master;
  if (master.GetDeviceCount() > 0) {
    master.SetSelectedDevice(0);
    run.DataLoaded = master.GetDataRead();
    run.Target = &master;
    return std::nullopt;
  }
  TMsDevice& boots = *FModule.BootLoaders;
  for (int i = 0; i < boots.GetDeviceCount(); ++i) {
    const TDeviceDescriptor* boot = boots.GetDeviceDescriptor(i);
    if (boot == nullptr || !IsUsableBootLoader(*boot, master.GetModel())) continue;
    if (boot->AppModel == 0) {
      int choice = 0;
      TFormSceltaController dialog(FModule, &choice);
      if (FModule.Ui().RunModal(dialog) == QDialog::Rejected) return TUpdateExit::NoModelChosen;
      const auto pattern = PatternForChosenModel(choice);
      if (!pattern) return TUpdateExit::NoModelChosen;
      // Without clearing the path, SelectUpdateLibrary would keep the library chosen earlier and
      // never search with the new pattern.
      FModule.SetUpdateLibraryPath(QString());
      // A refusal has shown its box and ended its own way.
      if (!SelectUpdateLibrary(QLatin1String(*pattern))) return TUpdateExit::NoLibraryChosen;
    }
    boots.SetSelectedDevice(i);
    run.BootPath = true;
    run.Target = &boots;
    return std::nullopt;
  }
  return TUpdateExit::A05;
}

// Both images are read and checked before the controller hears anything: a
// library that cannot update it leaves it running its application.
TExitOr TControllerUpdate::ReadImages(TRun& run) {
  // Gives none both for an image that cannot be loaded and for one that fails the check, so each
  // caller has one exit for the two cases.
  const auto readChecked = [this](int id) -> std::optional<std::vector<std::uint8_t>> {
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    if (!FModule.LoadUpdateImageStream(id, &plain)) return std::nullopt;
    const QByteArray& bytes = plain.data();
    std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    if (updates::CheckFirmwareImage(image) != updates::TFirmwareImageFault::None)
      return std::nullopt;
    return image;
  };
  auto firmware = readChecked(updates::kControllerFirmwareId);
  if (!firmware) return TUpdateExit::A15;
  run.Firmware = std::move(*firmware);
  // A library without an updater is accepted here, but one whose updater is damaged is refused at
  // once, even if the boot loader might not need it. That need is decided in SendBootUpdater.
  if (FModule.FUpdateLibrary &&
      updates::FindLibraryImage(*FModule.FUpdateLibrary, updates::kBootUpdaterId)) {
    run.BootUpdater = readChecked(updates::kBootUpdaterId);
    if (!run.BootUpdater) return TUpdateExit::A11Unsent;
  }
  return std::nullopt;
}

TExitOr TControllerUpdate::SaveBackup(TRun& run) {
  if (run.BootPath || !run.DataLoaded) return std::nullopt;
  run.Backup = ConfigurationBackupPath(FConfigurationsFolder, PcDateTime());
  if (SaveConfigurationBackup(FModule, run.Backup)) return std::nullopt;
  run.Backup.clear();
  // Refreshing runs again while the question is open. It is stopped once more only on Yes; after
  // any other answer it stays on.
  FModule.SetRefreshMode(1);
  const TMessageResult answer =
      FModule.Ui().ShowMessage(FModule.Translator->GetString(texts::kBackupFailed),
                               FModule.Translator->GetString(texts::kControllerUpdateCaption),
                               TMessageIcon::Question, TMessageButtons::YesNo);
  if (answer != TMessageResult::Yes) return TUpdateExit::BackupDeclined;
  FModule.SetRefreshMode(0);
  return std::nullopt;
}

// Notes what RestoreConfiguration must know about the old firmware, which cannot be asked once it
// is replaced, and then stores 255 as the active language. The old language is kept in
// SavedLanguage.
TExitOr TControllerUpdate::MarkLanguageAway(TRun& run) {
  if (run.BootPath) return std::nullopt;
  run.KeyLayout = FModule.GetFunctionKeyLayout();
  const krymsbus::TDeviceProperties* controller = FModule.Master->GetDeviceInstance(0);
  // Version 1.19 gives 275 and counts as old; 1.20 gives 276 and does not.
  run.OldLcd = controller != nullptr &&
               controller->VersionMajor * 256 + controller->VersionMinor < kFirstNewLcdVersion;
  run.WasAbove700 = FModule.ControllerFirmwareAbove(kComplexProgramsVersion) != 0;
  TMsBaseData& language = *FModule.LinguaAttuale;
  run.SavedLanguage = static_cast<int>(language.GetValue());
  language.SetValue(kNoActiveLanguage);
  // A refusal by the unit is let through; any other bus error stops the update while the
  // application is still running.
  if (!FModule.KryMsConnection->StoreChanges() && BusError() != kRejected) {
    FLastValue = BusError();
    return TUpdateExit::A06;
  }
  return std::nullopt;
}

TExitOr TControllerUpdate::EnterBootLoader(TRun& run) {
  if (run.BootPath) return std::nullopt;
  unsigned char mark[1] = {kBootLoaderMark};
  int length = 1;
  if (!FModule.Master->SendCommand(kEnterBootLoader, mark, &length, sizeof mark))
    return TUpdateExit::A07;
  FModule.FSleeper->Sleep(2000ms);
  TKryMsConnection& bus = *FModule.KryMsConnection;
  if (!bus.ResyncCurrentDevice()) {
    // ShowExit is called directly because Finish would also do the cleanup of A06, and the run
    // still has to end once, with A08.
    if (BusError() != kRejected) {
      // The bus error first, then why the update stops.
      ShowExit(updates::UpdateExitRule(TUpdateExit::A06), BusError());
    }
    return TUpdateExit::A08;
  }
  const krymsbus::TDeviceProperties* current = bus.GetCurrentDevice();
  // The step counts as done only when the unit now reports model 0; a unit that still reports
  // another model ends the run before any image is sent.
  if (current == nullptr || current->Model != 0) return TUpdateExit::A09;
  return std::nullopt;
}

// Sends one image to run.Target and returns the library's result, 0 for success. The raised answer
// timeout stays in force afterwards; putting the kept one back is left to Finish.
int TControllerUpdate::Download(TRun& run, const std::vector<std::uint8_t>& image) {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  run.Window->SetStep(2);
  if (!run.KeptAnswerTimeout) run.KeptAnswerTimeout = bus.GetAnswerTimeout();
  bus.SetAnswerTimeout(kDownloadAnswerTimeout);
  bus.SetBootTime(kDownloadBootTime);
  TFormAggiorna* window = run.Window.get();
  bus.RegisterCallBack([window](int kind, int count) { return window->OnProgress(kind, count); });
  window->FTotal = static_cast<std::int64_t>(image.size());
  // The checked image holds no zero byte: the text the library reads is all of it.
  const std::string text(image.begin(), image.end());
  const int result = run.Target->UpgradeFirmware(text, false, {});
  // The callback holds a bare pointer to the window, which Finish destroys, so it must not stay
  // registered after the transfer.
  bus.RegisterCallBack({});
  return result;
}

// Undoes EnterBootLoader and MarkLanguageAway on a run that ends early. It is a best effort: if
// the unit does not answer after the ten seconds, the language is left as it is. A saved 255 would
// mean no language again, so 0 is written instead.
void TControllerUpdate::BringControllerBack(TRun& run) {
  unsigned char none[1] = {};
  int length = 0;
  FModule.Master->SendCommand(kLeaveBootLoader, none, &length, sizeof none);
  FModule.FSleeper->Sleep(10000ms);
  if (!FModule.KryMsConnection->ResyncCurrentDevice()) return;
  FModule.LinguaAttuale->SetValue(run.SavedLanguage == kNoActiveLanguage ? 0 : run.SavedLanguage);
  FModule.KryMsConnection->StoreChanges();
}

// An empty result means either that the updater was sent or that none was called for: major
// version 3 gets it, 4 does not.
TExitOr TControllerUpdate::SendBootUpdater(TRun& run) {
  const krymsbus::TDeviceProperties* current = FModule.KryMsConnection->GetCurrentDevice();
  if (current == nullptr || current->VersionMajor >= kNewBootLoaderVersion) return std::nullopt;
  if (FModule.GetUpdateFirmwareCount() != 2) return TUpdateExit::A10;
  if (!run.BootUpdater) return TUpdateExit::A11;
  const int result = Download(run, *run.BootUpdater);
  if (result != 0) {
    FLastValue = result;
    return TUpdateExit::A12;
  }
  FModule.FSleeper->Sleep(1000ms);
  // The unit has to be found again before SendFirmware addresses it.
  if (!FModule.KryMsConnection->ResyncCurrentDevice()) return TUpdateExit::A13;
  return std::nullopt;
}

TExitOr TControllerUpdate::SendFirmware(TRun& run) {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  const int result = Download(run, run.Firmware);
  // Set before the result is looked at, so the rate is 9600 after a failed download too.
  bus.SetBaudRate(kAfterDownloadBaudRate);
  if (result != 0) {
    FLastValue = result;
    return TUpdateExit::A18;
  }
  run.Window->EndStep(true);
  run.Window->SetStep(3);
  bus.SetEcho(true);
  FModule.FSleeper->Sleep(10000ms);
  if (!bus.ReconnectMasterDevice()) return TUpdateExit::A17;
  run.Window->EndStep(true);
  run.Window->SetStep(4);
  // Possible only now: the request goes to the controller itself, which has to be reconnected
  // first.
  FModule.SetDeviceEchoOff(*FModule.Master);
  return std::nullopt;
}

// Works on the values still in memory from before the update. They are first adapted to the new
// firmware, then written item by item, and StoreChanges comes last so that it covers the LCD
// defaults as well.
TExitOr TControllerUpdate::RestoreConfiguration(TRun& run) {
  TMsDevice& master = *FModule.Master;
  bool ok = false;
  if (run.DataLoaded) {
    if (run.KeyLayout == kOldFunctionKeys) FModule.UpgradeFunctionKeys();
    // True only when this update crosses the version limit; a controller that was already above it
    // keeps its programs untouched.
    if (!run.WasAbove700 && FModule.ControllerFirmwareAbove(kComplexProgramsVersion) != 0) {
      FModule.ResetOutputProgramDeltaMax();
      TMsBaseData& windows = *FModule.TempoValiditaXY;
      std::vector<programs::TValidityWindow> table;
      for (int i = 0; i < windows.GetDetectedDimensionX(); ++i)
        table.push_back({static_cast<int>(windows.GetVectorField(i, 0)),
                         static_cast<int>(windows.GetVectorField(i, 1))});
      FModule.AdaptComplexProgramsToFirmware(table);
    }
    // The configuration read before the update goes back.
    for (int i = 0; i < master.GetDataCount(); ++i) {
      TMsBaseData* item = master.GetData(i);
      // The language item was set to 255 by MarkLanguageAway, so it is left out; ProgramLanguages
      // receives the saved language later.
      if (item != FModule.LinguaAttuale) item->Download();
    }
    ok = true;
  } else {
    master.Connect();
  }
  // Without loaded values there is nothing to write back: the step is shown as not done, yet the
  // run goes on.
  run.Window->EndStep(ok);
  // Has to follow the loop above, which would otherwise put the old values back over these
  // defaults.
  if (run.OldLcd) {
    FModule.DutyContrastoLCD->SetValue(kLcdDefault);
    FModule.DutyLuminositaLCD->SetValue(kLcdDefault);
  }
  if (!FModule.KryMsConnection->StoreChanges()) {
    FLastValue = BusError();
    return TUpdateExit::A16;
  }
  return std::nullopt;
}

// Uses the module's PC clock, and the system time only when the serial does not convert to a date.
// The cast to int is wide enough, as a day has 86,400,000 ms.
QDateTime TControllerUpdate::PcDateTime() const {
  const auto now = FromDateTimeSerial(FModule.PcClock().Now());
  if (!now) return QDateTime::currentDateTime();
  return {now->Date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(now->MillisecondsOfDay))};
}

void TControllerUpdate::ActionProgrammaExecute() {
  const updates::TUpdateFlow flow(FModule);
  TRun run;
  FLastValue.reset();
  // Reads FLastValue when called, so an error noted by a failing step reaches the message. The
  // reset above keeps out a value left by an earlier run.
  const auto end = [&](TUpdateExit exit) { Finish(run, exit, FLastValue); };

  if (!SelectUpdateLibrary(QLatin1String(PatternForController()))) return;
  TKryMsConnection& bus = *FModule.KryMsConnection;
  if (bus.GetDeviceCount() == 0) return end(TUpdateExit::A04);
  if (bus.GetBusConnected()) {
    if (const TExitOr exit = TakeTarget(run)) return end(*exit);
  }
  // Reached with a null target when the bus is not connected and TakeTarget was passed over.
  if (run.Target == nullptr) return end(TUpdateExit::A05);
  if (const TExitOr exit = ReadImages(run)) return end(*exit);

  FHost.ShowDisconnectedSheet();
  run.Window = std::make_unique<TFormAggiorna>(FModule);
  run.Window->SetMode(TFormAggiorna::kModeController);
  run.Window->SetStep(1);
  run.Window->show();
  FModule.SetRefreshMode(0);
  FModule.Ui().ProcessMessages();
  run.Window->EndStep(run.DataLoaded);

  // The order is binding. The backup and the language mark need the running application, the boot
  // loader must be current before the firmware is sent, and the restore needs the new firmware to
  // answer.
  for (const auto step :
       {&TControllerUpdate::SaveBackup, &TControllerUpdate::MarkLanguageAway,
        &TControllerUpdate::EnterBootLoader, &TControllerUpdate::SendBootUpdater,
        &TControllerUpdate::SendFirmware, &TControllerUpdate::RestoreConfiguration}) {
    if (const TExitOr exit = (this->*step)(run)) return end(*exit);
  }

  run.Window->SetStep(5);
  FModule.SetDeviceEchoOff(*FModule.Master);
  FHost.SetControllerClockToPc();
  // SavedLanguage is 0 on the boot path, where MarkLanguageAway returned before reading it.
  if (!FLanguages.ProgramLanguages(run.SavedLanguage, FOpenDialogFirmwareFilterIndex == 1,
                                   *run.Window))
    return end(TUpdateExit::LanguagesFailed);
  run.Window->EndStep(true);
  // Success goes through Finish too, so its rule decides about timeout, library and session as for
  // a failure.
  end(TUpdateExit::Done);
}

// Finds the boot loaders before the update starts, because PatternForController and TakeTarget
// only look through the list already gathered. If the bus is still not connected after the
// attempt, it returns without a message of its own.
void TControllerUpdate::MenuAggiornaControllerClick() {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  if (!bus.GetBusConnected()) {
    FHost.ConnectSystem(2);
    if (!bus.GetBusConnected()) return;
  }
  if (FModule.IsConnected()) {
    const THourGlassCursor hourGlass(FModule.Ui());
    {
      const auto wait =
          FModule.Ui().ShowWaitWindow(FModule.Translator->GetString(texts::kConnectingCaption),
                                      FModule.Translator->GetString(texts::kSearchingBootLoaders));
      FModule.Ui().ProcessMessages();
      bus.SetMinAddress(0);
      FModule.BootLoaders->FindDevices();
    }
  } else {
    FModule.BootLoaders->Connect();
  }
  // Forgets the library of an earlier run, so SelectUpdateLibrary searches and asks again.
  FModule.SetUpdateLibraryPath(QString());
  FModule.SetRefreshMode(1);
  ActionProgrammaExecute();
}

}  // namespace reefdesk
