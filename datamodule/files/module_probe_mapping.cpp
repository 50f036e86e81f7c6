// Sensor units of a file that do not pair with the connected ones by their
// IDs are mapped probe by probe: the connected probes' entries of the sensor
// table move to the positions the file's probes had and take their names.
#include <algorithm>

#include "hydro_data_module.h"
#include "probe_mapping.h"

namespace reefdesk {

using namespace files;
using namespace definition_fields;

namespace {

constexpr int kLeftOverText = 229;
constexpr int kSensorCaption = 203;
// Probe kinds from here on mark empty places.
constexpr int kFirstEmptyKind = 32;

// The sensor table as the mapping changes it.
class TSensorTableOfModule final : public TProbeTable {
 public:
  explicit TSensorTableOfModule(THydroDataModule& module) : FModule(module) {}
  int Entries() override {
    return IsDefinedAndLoaded(*FModule.DefinizioneSensori) ? Table().Entries() : 0;
  }
  void Exchange(int a, int b) override { ExchangeEntries(*FModule.DefinizioneSensori, a, b); }
  void Name(int entry, const QString& name) override {
    const TDefinitionTable table = Table();
    FModule.SetDeviceName(table.Field(entry, kSensorAddress), table.Field(entry, kSensorProbe),
                          name);
  }

 private:
  TDefinitionTable Table() const { return {*FModule.DefinizioneSensori, kSensorAddress}; }
  THydroDataModule& FModule;
};

}  // namespace

void THydroDataModule::EndLoadPhase(bool done) {
  if (TLoadProgressWindow* window = FormCaricaDati.Get()) window->EndPhase(done);
}

void THydroDataModule::SensoreReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                  TEventOperation& answer) {
  const auto fromFile = [](const TLoadingDeviceError* entry) { return entry->FromFile; };
  if (std::all_of(entries.begin(), entries.end(), fromFile) ||
      std::none_of(entries.begin(), entries.end(), fromFile)) {
    WarnWhilePolling(kLeftOverText, kSensorCaption);
    answer = eoAcceptAsTheyAre;
    EndLoadPhase(false);
    return;
  }
  TSensorTableOfModule table(*this);
  TProbeMapping mapping(table);
  const TDefinitionTable sensors(*DefinizioneSensori, kSensorAddress);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TLoadingDeviceError& entry = *entries[i];
    if (entry.FromFile) {
      mapping.AddFileProbes(static_cast<int>(i), entry.CustomElement);
      continue;
    }
    Sensore->SetSelectedDevice(entry.Index);
    const int address = Sensore->GetSelectedAddress();
    const int places = TipoSonde->GetDetectedDimensionX();
    for (int probe = 0; probe < places; ++probe) {
      const int kind = static_cast<int>(TipoSonde->GetVectorElement(probe));
      if (kind < 0 || kind >= kFirstEmptyKind) continue;
      int definition = -1;
      for (int row = 0; row < table.Entries() && definition < 0; ++row) {
        if (sensors.Field(row, kSensorKind) == kind &&
            sensors.Field(row, kSensorAddress) == address &&
            sensors.Field(row, kSensorProbe) == probe) {
          definition = row;
        }
      }
      TDataSonda record;
      record.ErrorIndex = static_cast<int>(i);
      record.Type = kind;
      record.Probe = probe;
      record.Definition = definition;
      mapping.AddConnectedProbe(record);
    }
  }
  mapping.MatchUniqueKinds();
  const bool fileLeft = !mapping.FileProbes().empty();
  const bool connectedLeft = !mapping.ConnectedProbes().empty();
  if (!fileLeft && !connectedLeft) {
    answer = eoAcceptAsTheyAre;
    EndLoadPhase(true);
    return;
  }
  if (fileLeft != connectedLeft) {
    FUi.ShowMessage(Translator->GetString(kLeftOverText), Translator->GetString(kSensorCaption),
                    TMessageIcon::Warning);
    answer = eoAbortLoad;
    return;
  }
  TPairingModel model = mapping.MakeModel(
      [this, &sensors](const TDataSonda& probe) {
        return FormatSensorName(
            GetDeviceName(sensors.Field(probe.Definition, kSensorAddress), probe.Probe),
            probe.Definition);
      },
      [this](const TDataSonda& probe) { return FormatSensorName(probe.Name, probe.Definition); });
  const TMappingResult result =
      RunMappingDialog(model, {203, 204, 205, 206}, QStringLiteral("LabelAnomalieSensori"));
  if (result == TMappingResult::Ok) {
    mapping.MatchChosen(model);
  } else {
    EndLoadPhase(false);
  }
  // Every entry none of whose probes is left unmatched is dropped: all the
  // connected ones, and the file units whose probes all found a place.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool unmatched = std::any_of(
        mapping.FileProbes().begin(), mapping.FileProbes().end(),
        [i](const TDataSonda& probe) { return probe.ErrorIndex == static_cast<int>(i); });
    if (!unmatched) entries[i]->Target = 1;
  }
  answer = eoDropChosenPairsAndAsk;
}

}  // namespace reefdesk
