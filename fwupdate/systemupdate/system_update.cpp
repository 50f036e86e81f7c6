/*
 * Finds what on the bus is older than the files in the firmware folder, asks once for all of it,
 * and then runs the updaters. CheckSystemUpdates walks the table from Kinds(); each row brings its
 * file pattern and two member pointers, one that decides whether the kind is due and one that
 * updates it. The due checks also leave results behind: FControllerFirmwareVersion decides whether
 * a second question is asked, and FOldEthernetModule whether UpdateEthernet warns first. All
 * checks therefore run before the first update.
 */
#include "system_update.h"

#include <chrono>
#include <utility>
#include <vector>

#include "controller_languages.h"
#include "controller_update.h"
#include "firmware_commands.h"
#include "hydro_data_module.h"
#include "language_choice.h"
#include "module_library_version.h"
#include "module_updates.h"
#include "unit_kinds.h"
#include "unit_updater.h"
#include "update_question.h"
#include "update_texts.h"
#include "waiting_boot_loaders.h"

namespace reefdesk {

namespace {

namespace texts = updates::texts;
using namespace std::chrono_literals;
using updates::TUnitKind;

// With this value in LinguaAttuale the controller is due even if its firmware is current.
constexpr int kNoActiveLanguage = 255;
// Exclusive bound: an installed language version of 100 or more never makes the controller due.
constexpr int kMaxLanguageVersion = 100;
// Exclusive bound: 0x01FF counts as old, 0x0200 does not. texts::kOldEthernetModule is a different
// constant, the text number of the warning.
constexpr int kOldEthernetModule = 0x0200;  // 2.00
// Inclusive bound: 0x0700 still brings the question about the dimmer pump programs, 0x0701 does
// not.
constexpr int kLastOldController = 0x0700;  // 7.00
constexpr int kDensityProbe = 6;

}  // namespace

// The rows in Kinds() are filled by position, so a field that is added or moved here must be added
// or moved in every row there.
struct TSystemUpdate::TKind {
  // The pattern of its update files; none: the controller's, by its kind.
  const char* Pattern;
  // Used twice: for the file search and for the version in the question, where 0x0205 reads "2.5"
  // instead of 517.
  bool SixDigit;
  // False only in the controller's row; NewestFile takes the last entry of the list either way.
  bool NewestOnly;
  // The unit kinds' row of the unit updater; none for the others.
  std::optional<TUnitKind> Unit;
  int Line;
  // A second text number, put after Line with a space. The two dimmer pump variants share one Line
  // and differ in the question only by this.
  int LineSuffix;  // 0: none
  // Called only when NewestFile found a file, so the file argument is always a real one.
  bool (TSystemUpdate::*Due)(const TKind&, const TUpdateFile&);
  void (TSystemUpdate::*Update)(const TKind&, const TUpdateFile&);

  // Only for rows with a Unit: the controller, Ethernet and SMS rows hold none, and dereferencing
  // an empty optional is undefined.
  const updates::TUnitKindRule& UnitRule() const { return updates::UnitKindRule(*Unit); }
};

using K = TSystemUpdate;

// The rows are static, so CheckSystemUpdates can keep pointers to them. The controller has to stay
// first, because it is recognised there by being the front row.
std::span<const TSystemUpdate::TKind> TSystemUpdate::Kinds() {
  // The order of the question and of the updates.
  static const TKind kKinds[] = {
      {nullptr, true, false, std::nullopt, texts::kControllerSheet, 0, &K::ControllerDue,
       &K::UpdateController},
      {patterns::kPumpUnits, false, true, TUnitKind::PumpUnits, texts::kDosingSheet, 0,
       &K::UnitsDue, &K::UpdateUnits},
      {patterns::kDimmerPumpsVariant0, true, true, TUnitKind::DimmerPumpsVariant0,
       texts::kDimmerPumpsLine, texts::kDimmerPumpsVariant0, &K::UnitsDue, &K::UpdateUnits},
      {patterns::kDimmerPumpsVariant1, true, true, TUnitKind::DimmerPumpsVariant1,
       texts::kDimmerPumpsLine, texts::kDimmerPumpsVariant1, &K::UnitsDue, &K::UpdateUnits},
      {patterns::kDimmerLights, true, true, TUnitKind::DimmerLights, texts::kDimmerLightsLine, 0,
       &K::UnitsDue, &K::UpdateUnits},
      {patterns::kDimmerLights197, true, true, TUnitKind::DimmerLights197, texts::kDimmerLightsLine,
       0, &K::UnitsDue, &K::UpdateUnits},
      {patterns::kEthernetModule, true, true, std::nullopt, texts::kEthernetLine, 0,
       &K::EthernetDue, &K::UpdateEthernet},
      {patterns::kSmsModule, true, true, std::nullopt, texts::kSmsLine, 0, &K::SmsDue,
       &K::UpdateSms},
      {patterns::kSensorUnitsNd, true, true, TUnitKind::SensorUnitsNd, texts::kSensorUnitsLine, 0,
       &K::UnitsDue, &K::UpdateUnits},
  };
  return kKinds;
}

// Everything but the folder name is kept by reference and must outlive this object.
TSystemUpdate::TSystemUpdate(THydroDataModule& module, TControllerUpdateHost& host,
                             TControllerUpdate& controllerUpdate, TModuleUpdates& modules,
                             TUnitUpdater& units, QString firmwareFolder)
    : FModule(module),
      FHost(host),
      FControllerUpdate(controllerUpdate),
      FModules(modules),
      FUnits(units),
      FFirmwareFolder(std::move(firmwareFolder)) {}

QString TSystemUpdate::Text(int number) const { return FModule.Translator->GetString(number); }

const char* TSystemUpdate::ControllerPattern() {
  return PatternForHardwareKind(updates::ControllerKind(FModule.GetControllerHardwareRevision()));
}

// Returns nothing when the search finds no file, and the kind is then skipped, even if a unit of
// it waits in its boot loader. back() relies on a successful search leaving at least one entry.
std::optional<TUpdateFile> TSystemUpdate::NewestFile(const TKind& kind) {
  const char* pattern = kind.Pattern != nullptr ? kind.Pattern : ControllerPattern();
  std::vector<TUpdateFile> files;
  if (!FindUpdateFiles(&files, FFirmwareFolder, QLatin1String(pattern), kind.SixDigit,
                       kind.NewestOnly))
    return std::nullopt;
  // Without newestOnly the list is sorted by name: its last file is the newest.
  return files.back();
}

bool TSystemUpdate::BootLoaderWaits(int model) {
  return updates::FirstWaitingBootLoader(*FModule.BootLoaders, model).has_value();
}

// Due on any of four grounds: no controller at instance 0, older firmware, no active language, or
// older language tables. The first returns before the version is stored, so
// FControllerFirmwareVersion keeps its earlier value, initially 0.
bool TSystemUpdate::ControllerDue(const TKind&, const TUpdateFile& file) {
  TMsDevice& master = *FModule.Master;
  const krymsbus::TDeviceProperties* controller = master.GetDeviceInstance(0);
  if (controller == nullptr) return true;
  FControllerFirmwareVersion = updates::VersionWord(*controller);
  if (FControllerFirmwareVersion < file.Version ||
      static_cast<int>(FModule.LinguaAttuale->GetValue()) == kNoActiveLanguage)
    return true;
  TMsBaseData& languageVersion = *FModule.LanguageVersion;
  if (!languageVersion.GetDefined()) return false;
  // Installed 12 against a file with 14 is due; 14 against 14, -1 and 100 are not.
  const int installed = static_cast<int>(languageVersion.GetValue());
  // The file's own name carries its language tables' version, never its folder.
  return installed >= 0 && installed < kMaxLanguageVersion &&
         installed < LanguageVersionOfLibrary(file.Path);
}

// A sensor unit needs an update only if its version is due and its first probe is of kind
// kDensityProbe. The version is tested first, so the selection is touched only for units that
// pass.
bool TSystemUpdate::SensorUnitDue(const updates::TUnitKindRule& rule, int instance, int version) {
  TMsDevice& sensors = *FModule.Sensore;
  const krymsbus::TDeviceProperties* unit = sensors.GetDeviceInstance(instance);
  if (unit == nullptr || !rule.UnitDue(*unit, version)) return false;
  const int selected = sensors.GetSelectedDevice();
  // The probe types are read for the selected unit, so it is selected for the read and the earlier
  // selection is put back afterwards.
  sensors.SetSelectedDevice(instance);
  TMsBaseData& probes = *FModule.TipoSonde;
  // The dimension is tested first so that element 0 is read only when there is one.
  const bool density = probes.GetDetectedDimensionX() > 0 &&
                       static_cast<int>(probes.GetVectorElement(0)) == kDensityProbe;
  sensors.SetSelectedDevice(selected);
  return density;
}

// One due unit is enough, since the updater is started for the kind and not for a unit.
// rule.Device is a pointer to a member of the data module, which lets this method serve every unit
// kind.
bool TSystemUpdate::UnitsDue(const TKind& kind, const TUpdateFile& file) {
  const updates::TUnitKindRule& rule = kind.UnitRule();
  TMsDevice& device = *(FModule.*rule.Device);
  for (int i = 0; i < device.GetDeviceCount(); ++i) {
    const krymsbus::TDeviceProperties* unit = device.GetDeviceInstance(i);
    if (unit == nullptr) continue;
    if (rule.SensorUnits ? SensorUnitDue(rule, i, file.Version) : rule.UnitDue(*unit, file.Version))
      return true;
  }
  // Units waiting in their boot loader are matched by model among the boot loaders, so the kind
  // can be due with an empty device list.
  TMsDevice& boots = *FModule.BootLoaders;
  for (int i = 0; i < boots.GetDeviceCount(); ++i)
    if (updates::IsWaitingBootLoaderOf(rule, boots, i, device.GetModel())) return true;
  return false;
}

// Unlike SmsDue this does not return at the first due module: the loop must see every module so
// that FOldEthernetModule is set if any of them is old.
bool TSystemUpdate::EthernetDue(const TKind&, const TUpdateFile& file) {
  TMsDevice& modules = *FModule.ModuloEthernet;
  const int libraryVersion = EthernetLibraryVersion(FModule, file.Path);
  TMsBaseData& fileSystem = *FModule.FileSystemVersion;
  bool due = false;
  for (int i = 0; i < modules.GetDeviceCount(); ++i) {
    // The file system version read below belongs to the selected module.
    modules.SetSelectedDevice(i);
    const krymsbus::TDeviceProperties* module = modules.GetDeviceInstance(i);
    if (module == nullptr) continue;
    const int word = updates::VersionWord(*module);
    if (word < kOldEthernetModule) FOldEthernetModule = true;
    if (word < file.Version) {
      due = true;
    } else if (word == file.Version && fileSystem.GetDefined()) {
      // Joins two 16-bit halves, high one first: elements 1 and 2 give 65538.
      const int installed = static_cast<int>(fileSystem.GetVectorElement(0)) * 65536 +
                            static_cast<int>(fileSystem.GetVectorElement(1));
      // With equal version numbers the file system itself still has to pass
      // IsEthernetFileSystemCurrent.
      if (installed < libraryVersion ||
          (installed == libraryVersion && !FModules.IsEthernetFileSystemCurrent(file.Path)))
        due = true;
    }
  }
  return due || BootLoaderWaits(modules.GetModel());
}

// Older firmware makes a module due at once and newer firmware skips it; with equal firmware the
// language image decides.
bool TSystemUpdate::SmsDue(const TKind&, const TUpdateFile& file) {
  TMsDevice& modules = *FModule.ModuloSMS;
  TMsBaseData& imageVersion = *FModule.VersioneMemoria;
  for (int i = 0; i < modules.GetDeviceCount(); ++i) {
    modules.SetSelectedDevice(i);
    const krymsbus::TDeviceProperties* module = modules.GetDeviceInstance(i);
    if (module == nullptr) continue;
    const int word = updates::VersionWord(*module);
    if (word < file.Version) return true;
    if (word != file.Version) continue;
    // The order matters: element 0 is read only after the image is known to exist, its version is
    // defined and UpdateDataInstance has succeeded.
    const bool current = FModule.SmsModuleHasLanguageImage() && imageVersion.GetDefined() &&
                         imageVersion.UpdateDataInstance() &&
                         imageVersion.GetVectorElement(0) >= SmsLibraryVersion(FModule, file.Path);
    if (!current) return true;
  }
  return BootLoaderWaits(modules.GetModel());
}

// Without a connected system, BootLoaders->Connect does the work alone. Otherwise the search is
// widened down to address 0, and this method does not put the old minimum back.
void TSystemUpdate::SearchBootLoaders() {
  if (!FModule.IsConnected()) {
    FModule.BootLoaders->Connect();
    return;
  }
  const THourGlassCursor hourGlass(FModule.Ui());
  const auto wait = FModule.Ui().ShowWaitWindow(Text(texts::kConnectingCaption),
                                                Text(texts::kSearchingBootLoaders));
  // Lets the wait window paint before the blocking search starts.
  FModule.Ui().ProcessMessages();
  FModule.KryMsConnection->SetMinAddress(0);
  FModule.BootLoaders->FindDevices();
  if (FModule.ModuloSMS->GetDeviceCount() == 0) FModule.ModuloSMS->FindDevices();
}

// Sends each boot loader found at address 0 the command to leave, then restores the address range
// that was set on entry.
void TSystemUpdate::LeaveBootLoadersAtAddress0() {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  const int minAddress = bus.GetMinAddress();
  const int maxAddress = bus.GetMaxAddress();
  // Minimum first, so the range stays valid: 5..40 becomes 0..40 and then 0..0, where the other
  // order would pass through 5..0.
  bus.SetMinAddress(0);
  bus.SetMaxAddress(0);
  TMsDevice& boots = *FModule.BootLoaders;
  boots.FindDevices();
  int found = 0;
  for (int i = 0; i < boots.GetDeviceCount(); ++i) {
    const krymsbus::TDeviceProperties* boot = boots.GetDeviceInstance(i);
    if (boot == nullptr || boot->Address != 0) continue;
    ++found;
    boots.SetSelectedDevice(i);
    boots.SendCommand(commands::leaveBootLoaderOfFoundUnit());
    // The wait is per boot loader, so three of them block for three seconds.
    FModule.FSleeper->Sleep(1000ms);
  }
  // Later searches of the session look at the range they looked at before;
  // the highest address first, so that the range stays valid as it widens.
  bus.SetMaxAddress(maxAddress);
  bus.SetMinAddress(minAddress);
  if (found > 0)
    FModule.Ui().ShowMessage(Text(texts::kBootLoadersAtAddress0), QStringLiteral("Warning"),
                             TMessageIcon::Warning);
}

// ActionProgrammaExecute takes no file, so the path has to be set in the module beforehand.
void TSystemUpdate::UpdateController(const TKind&, const TUpdateFile& file) {
  FModule.SetUpdateLibraryPath(file.Path);
  FControllerUpdate.ActionProgrammaExecute();
}

void TSystemUpdate::UpdateUnits(const TKind& kind, const TUpdateFile& file) {
  FUnits.Update(*kind.Unit, file.Path, file.Version);
}

// The warning rests on the flag EthernetDue left and only informs; the update follows in any case.
void TSystemUpdate::UpdateEthernet(const TKind&, const TUpdateFile& file) {
  if (FOldEthernetModule)
    FModule.Ui().ShowMessage(Text(texts::kOldEthernetModule), Text(texts::kCaptionEthernet),
                             TMessageIcon::Warning);
  FModules.UpdateEthernetModule(file.Path);
}

void TSystemUpdate::UpdateSms(const TKind&, const TUpdateFile& file) {
  FModules.UpdateSmsModule(file.Path);
  // Otherwise the next check would show the old firmware warning again.
  FModule.FSmsModuleOldFirmware = false;
}

// Connects if needed, collects the due kinds, asks, and updates. With manual 0 it skips the boot
// loader searches and says nothing about an up-to-date system.
void TSystemUpdate::CheckSystemUpdates(int manual) {
  TKryMsConnection& bus = *FModule.KryMsConnection;
  // Taken before ConnectSystem, so that a manual check that finds nothing due only schedules a
  // disconnect if the system was not connected before.
  const bool wasConnected = FModule.IsConnected();
  if (!bus.GetBusConnected()) {
    FHost.ConnectSystem(2);
    if (!bus.GetBusConnected()) return;
  }
  if (manual != 0) SearchBootLoaders();

  // EthernetDue only ever sets this flag, so each check has to clear it first.
  FOldEthernetModule = false;
  std::vector<std::pair<const TKind*, TUpdateFile>> due;
  for (const TKind& kind : Kinds()) {
    const auto file = NewestFile(kind);
    if (file && (this->*kind.Due)(kind, *file)) due.emplace_back(&kind, *file);
  }

  // Only after the due checks: this searches the same BootLoaders device they read, but with the
  // range narrowed to address 0.
  if (manual != 0) LeaveBootLoadersAtAddress0();
  if (FModule.FSmsModuleOldFirmware)
    FModule.Ui().ShowMessage(Text(texts::kOldSmsFirmware), Text(texts::kSmsLine),
                             TMessageIcon::Warning);
  if (due.empty()) {
    if (manual != 0) {
      FModule.Ui().ShowMessage(Text(texts::kSystemUpToDate), Text(texts::kSystemUpdateCaption),
                               TMessageIcon::Information);
      if (!wasConnected) FModule.ScheduleDisconnect();
    }
    return;
  }

  // Both refusals below go back to mode 2; the accepted path ends in DisconnectSystem instead.
  FModule.SetRefreshMode(1);
  std::vector<updates::TQuestionLine> lines;
  for (const auto& [kind, file] : due) {
    QString line = Text(kind->Line);
    if (kind->LineSuffix != 0) line += QLatin1Char(' ') + Text(kind->LineSuffix);
    lines.push_back({line, updates::UpdateVersionText(file.Version, kind->SixDigit)});
  }
  const QString question = updates::UpdateQuestion(
      Text(texts::kUpdatesAvailable), lines, Text(texts::kVersionWord), Text(texts::kUpdateNow));
  const QString caption = Text(texts::kSystemUpdateCaption);
  if (FModule.Ui().ShowMessage(question, caption, TMessageIcon::Question, TMessageButtons::YesNo) !=
      TMessageResult::Yes) {
    FModule.SetRefreshMode(2);
    return;
  }
  // due is not empty here and keeps the table's order, so the controller can only be its first
  // entry.
  const bool controllerDue = due.front().first == &Kinds().front();
  if (controllerDue && FControllerFirmwareVersion <= kLastOldController) {
    // A No here gives up all the updates, not just the controller's.
    if (FModule.Ui().ShowMessage(Text(texts::kDimmerPumpProgramsCleared), caption,
                                 TMessageIcon::Question,
                                 TMessageButtons::YesNo) != TMessageResult::Yes) {
      FModule.SetRefreshMode(2);
      return;
    }
    FModule.ClearAllDimmerPumpPrograms(true);
  }
  // No result comes back from an updater, so the next kind is started whatever the last one
  // reported to the user.
  for (const auto& [kind, file] : due) (this->*kind->Update)(*kind, file);
  FHost.DisconnectSystem();
}

}  // namespace reefdesk
