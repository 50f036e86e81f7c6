// Connect's take-over of the unit kinds and the reading of their data.
#include "hydro_data_module.h"
#include "output_state.h"

namespace reefdesk {

namespace {

// SMS modules whose firmware the program cannot read: version words below
// this one, and this one.
constexpr int kFirstReadableSmsFirmware = 258;
constexpr int kUnreadableSmsFirmware = 262;

// Output states the controller keeps for itself: a code from this one on,
// and the code the poll shows as on until the dimmable lights are known.
constexpr int kFirstHeldStateCode = 112;
constexpr int kStateShownOnBeforeLights = 65;

}  // namespace

void THydroDataModule::ConnectUnits(bool readUnits) {
  // Worked out anew for every system.
  FSmsModuleOldFirmware = false;
  for (TMsDevice* unitKind :
       {Ciabatta, Sensore, ModuloEthernet, Pompa, DimmerLuce, DimmerPompe, ModuloSMS}) {
    if (unitKind->Connect() && readUnits) ReadUnitData(*unitKind);
  }
}

void THydroDataModule::ReadUnitData(TMsDevice& unitKind) {
  if (&unitKind == ModuloSMS) {
    ReadSmsModules();
    return;
  }
  unitKind.InitData();
  if (&unitKind == Ciabatta) {
    ClearPowerUnitOutputStates();
  } else if (&unitKind == ModuloEthernet) {
    for (int text = 0; text < static_cast<int>(FMailTexts.size()); ++text)
      FMailTexts[static_cast<std::size_t>(text)] = ReadMailText(text);
  }
}

void THydroDataModule::ReadSmsModules() {
  // A module that never had an image gets the valid marker; one whose
  // marker cannot be read, or says that an update was cut short, keeps it.
  if (GetSmsLanguageImageState() == memories::TSmsImageMarker::None) MarkSmsLanguageImage(true);
  for (int instance = 0; instance < ModuloSMS->GetDeviceCount(); ++instance) {
    ModuloSMS->SetSelectedDevice(instance);
    const krymsbus::TDeviceProperties* module = ModuloSMS->GetDeviceInstance(instance);
    const int version = module->VersionMajor * 256 + module->VersionMinor;
    if (version < kFirstReadableSmsFirmware || version == kUnreadableSmsFirmware) {
      FSmsModuleOldFirmware = true;
      continue;
    }
    for (int i = 0; i < ModuloSMS->GetDataCount(); ++i) {
      TMsBaseData* item = ModuloSMS->GetData(i);
      if (!item->Volatile && item != PuntatoriStringhe) item->LoadCurrentDeviceData();
    }
  }
}

void THydroDataModule::ClearPowerUnitOutputStates() {
  for (int unit = 0; unit < Ciabatta->GetDeviceCount(); ++unit) {
    Ciabatta->SetSelectedDevice(unit);
    // A unit without the states read has nothing to clear; reading them
    // would report a data-list error and end the connection.
    if (!NUscite->GetLoaded() || !StatoUsciteC->GetLoaded() || !StatoUscite->GetLoaded()) continue;
    const int outputs = static_cast<int>(NUscite->GetValue());
    for (int output = 0; output < outputs; ++output) {
      const int code =
          encodings::OutputStateCode(static_cast<int>(StatoUsciteC->GetVectorElement(output)));
      if (code < kFirstHeldStateCode && code != kStateShownOnBeforeLights)
        StatoUscite->SetVectorElement(output, 0);
    }
  }
}

}  // namespace reefdesk
