/*
 * Sends one firmware image to the outdated units of a kind and then to its waiting boot loaders,
 * steered by the kind's row. Update reads and checks the image before it changes the bus timing,
 * then UpdateUnits and UpdateBootLoaders pick the instances and hand each one to Send. A TRun
 * carries the image, the progress window, the download counter and the failure flag through these
 * steps. A failed download does not end the run; it shows its own box and suppresses the closing
 * success box.
 */
#include "unit_updater.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "firmware_commands.h"
#include "firmware_images.h"
#include "form_aggiorna.h"
#include "hydro_data_module.h"
#include "peresources/resource_library.h"
#include "progress_callback.h"
#include "update_flow.h"
#include "write_back.h"

namespace reefdesk {

namespace {

constexpr int kBootBaudRate = 9600;
constexpr int kAnswerTimeout = 500;  // ms, what the updaters leave behind
constexpr int kReleaseController = 5;
constexpr int kDensityProbe = 6;
constexpr int kSensorAddressField = 1;  // Indirizzo of DefinizioneSensori

}  // namespace

// The state of one Update call. Count runs on across units and boot loaders and includes failed
// downloads; Failed is never cleared once set.
struct TUnitUpdater::TRun {
  const updates::TUnitKindRule& Rule;
  TMsDevice& Device;
  int Version;
  std::string Image;
  std::unique_ptr<TFormAggiorna> Window;
  int Count = 0;
  bool Failed = false;
};

TUnitUpdater::TUnitUpdater(THydroDataModule& module) : FModule(module) {}

void TUnitUpdater::UpdatePumpUnits(const QString& path, int version) {
  Update(updates::TUnitKind::PumpUnits, path, version);
}

void TUnitUpdater::UpdateDimmerPumpUnits(const QString& path, int version, int variant) {
  // Any variant other than 0 selects the row of variant 1.
  Update(variant == 0 ? updates::TUnitKind::DimmerPumpsVariant0
                      : updates::TUnitKind::DimmerPumpsVariant1,
         path, version);
}

void TUnitUpdater::UpdateSensorUnits(const QString& path, int version) {
  Update(updates::TUnitKind::SensorUnitsNd, path, version);
}

void TUnitUpdater::UpdateDimmerLightUnits(const QString& path, int version) {
  Update(updates::TUnitKind::DimmerLights, path, version);
}

void TUnitUpdater::UpdateLightUnitsKind197(const QString& path, int version) {
  Update(updates::TUnitKind::DimmerLights197, path, version);
}

void TUnitUpdater::ShowBox(const updates::TUnitKindRule& rule, int text, bool error,
                           const QString& value) {
  QString message = FModule.Translator->GetString(text);
  // The default value is a null QString, which leaves the message as it is; an empty but non-null
  // value would still replace the placeholder.
  if (!value.isNull()) message.replace(QStringLiteral("%s"), value);
  FModule.Ui().ShowMessage(message, FModule.Translator->GetString(rule.Title),
                           error ? TMessageIcon::Error : TMessageIcon::Information);
}

std::optional<std::string> TUnitUpdater::ReadImage(const updates::TUnitKindRule& rule,
                                                   const QString& path) {
  if (!QFileInfo(path).isFile()) {
    ShowBox(rule, rule.Missing, true);
    return std::nullopt;
  }
  QFile file(path);
  // An image no unit could hold is not read whole; one that cannot be
  // deciphered or is no firmware line file is refused before any unit hears
  // of an update.
  std::optional<std::string> text;
  if (file.open(QIODevice::ReadOnly) &&
      static_cast<std::uintmax_t>(file.size()) <= peresources::ResourceLibrary::kMaxFileSize) {
    if (const auto plain = updates::DecipherImage(file)) text = updates::FirmwareText(*plain);
  }
  // A file that does not open, is too large, cannot be deciphered or is refused by FirmwareText
  // ends here with the same box.
  if (!text) ShowBox(rule, rule.Unreadable, true);
  return text;
}

void TUnitUpdater::HoldController(int n) {
  FModule.Master->SendCommand(commands::holdForDimmableUpdate(static_cast<std::uint8_t>(n)));
}

// The caller selects the instance first, because UpgradeFirmware is given no index. The
// application flag only decides how step 1 ends: true for units, false for boot loaders.
bool TUnitUpdater::Send(TRun& run, TMsDevice& device, bool application) {
  TFormAggiorna& window = *run.Window;
  window.SetStep(0);
  if (!run.Rule.SensorUnits) {
    window.SetStep(1);
    window.EndStep(application);
  }
  window.SetStep(2);
  window.FTotal = static_cast<std::int64_t>(run.Image.size());
  window.SetDeviceNumber(++run.Count);
  FModule.SetRefreshMode(0);
  const int result = device.UpgradeFirmware(run.Image, true, {});
  // Restored before the result is looked at, so a failed download leaves the refresh mode at 1 as
  // well.
  FModule.SetRefreshMode(1);
  if (result != 0) {
    window.EndStep(false);
    ShowBox(run.Rule, run.Rule.Failed, true, QString::number(result));
    run.Failed = true;
    return false;
  }
  window.EndStep(true);
  return true;
}

// The order of the tests matters: unit is checked for null before its address is read, and entry
// is checked against the length of TipoSonde before that vector is read, because the caller's loop
// is bounded by DefinizioneSensori instead.
bool TUnitUpdater::SensorEntryDue(const TRun& run, int instance, int entry) {
  const krymsbus::TDeviceProperties* unit = run.Device.GetDeviceInstance(instance);
  TMsBaseData& table = *FModule.DefinizioneSensori;
  TMsBaseData& probes = *FModule.TipoSonde;
  // The probe kind is read from the sensor unit selected at this moment.
  return unit != nullptr &&
         unit->Address == static_cast<int>(table.GetVectorField(entry, kSensorAddressField)) &&
         run.Rule.UnitDue(*unit, run.Version) && entry < probes.GetDetectedDimensionX() &&
         static_cast<int>(probes.GetVectorElement(entry)) == kDensityProbe;
}

void TUnitUpdater::UpdateUnits(TRun& run) {
  const auto update = [&](int instance) {
    run.Device.SetSelectedDevice(instance);
    // After a failed download the configuration is not written back, and the loop goes on with the
    // next unit.
    if (!Send(run, run.Device, true)) return;
    if (!run.Rule.SensorUnits) run.Window->SetStep(4);
    // Send has set the refresh mode back to 1, so it is switched to 0 again for the write back.
    FModule.SetRefreshMode(0);
    updates::WriteBackItems(run.Device);
    run.Window->EndStep(true);
    FModule.SetRefreshMode(1);
  };
  for (int i = 0; i < run.Device.GetDeviceCount(); ++i) {
    if (!run.Rule.SensorUnits) {
      const krymsbus::TDeviceProperties* unit = run.Device.GetDeviceInstance(i);
      if (unit != nullptr && run.Rule.UnitDue(*unit, run.Version)) update(i);
      continue;
    }
    const int entries = FModule.DefinizioneSensori->GetDetectedDimensionX();
    for (int entry = 0; entry < entries; ++entry)
      if (SensorEntryDue(run, i, entry)) update(i);
  }
}

void TUnitUpdater::UpdateBootLoaders(TRun& run) {
  TMsDevice& boots = *FModule.BootLoaders;
  for (int i = 0; i < boots.GetDeviceCount(); ++i) {
    // The same BootLoaders device serves every kind, so an instance must fit the model of the
    // run's device as well as the row's own tests.
    if (!updates::IsWaitingBootLoaderOf(run.Rule, boots, i, run.Device.GetModel())) continue;
    boots.SetSelectedDevice(i);
    if (!Send(run, boots, false)) continue;
    // Sensor units have no step 4, just as in UpdateUnits.
    if (run.Rule.SensorUnits) continue;
    // No configuration to write: the unit had none on the PC.
    run.Window->SetStep(4);
    run.Window->EndStep(false);
  }
}

void TUnitUpdater::Update(updates::TUnitKind kind, const QString& path, int version) {
  // Without a connection the call ends silently, with no box and before the file is looked at.
  if (!FModule.IsConnected()) return;
  const updates::TUnitKindRule& rule = updates::UnitKindRule(kind);
  const updates::TUpdateFlow flow(FModule);
  auto image = ReadImage(rule, path);
  if (!image) return;

  TKryMsConnection& bus = *FModule.KryMsConnection;
  TRun run{rule, *(FModule.*rule.Device), version, std::move(*image), nullptr};
  run.Window = std::make_unique<TFormAggiorna>(FModule);
  run.Window->SetMode(rule.Mode);
  {
    // The inner block ends the callback before the window it was given is destroyed by the reset
    // below.
    const updates::TProgressCallback callback(bus, *run.Window);
    bus.SetAnswerTimeout(rule.AnswerTimeout);
    bus.SetBootTime(rule.BootTime);
    // The time told to the controller is twice the answer timeout in seconds: 15000 / 1000 * 2 =
    // 30.
    if (rule.HoldsController) HoldController(rule.AnswerTimeout / 1000 * 2);
    bus.SetBootBaudRate(kBootBaudRate);
    run.Window->show();
    run.Window->SetStep(2);
    UpdateUnits(run);
    UpdateBootLoaders(run);
  }
  run.Image.clear();
  run.Window.reset();
  bus.SetAnswerTimeout(kAnswerTimeout);
  // Sent after failed downloads too, so that the controller is released whatever the outcome.
  if (rule.HoldsController) HoldController(kReleaseController);
  // Only a failed download sets Failed, so this box also appears when no unit was due.
  if (!run.Failed) ShowBox(rule, rule.Done, false);
}

}  // namespace reefdesk
