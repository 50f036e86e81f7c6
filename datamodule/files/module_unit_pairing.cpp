// The file's units of a kind that did not pair with a connected unit by
// their IDs: one replaced unit pairs by itself when its size fits, several
// are paired by the user in the kind's mapping dialog, and when only one
// side is left the user is warned and the load goes on without them.
#include <algorithm>

#include "hydro_data_module.h"
#include "unit_pairing.h"

namespace reefdesk {

using namespace files;

namespace {

// The buttons of every mapping dialog: Ok, Ignora, Interrompi.
constexpr int kOkText = 184;
constexpr int kIgnoreText = 186;
constexpr int kAbortText = 187;

}  // namespace

// What sets one kind of unit apart in its pairing.
struct THydroDataModule::TUnitPairingKind {
  TMsDevice* Device;
  TDefinitionTable Table;
  // The warning when only one side is left: text, caption.
  int OnlyOneSideText;
  int Caption;
  // The warning when one replaced unit does not fit; 0: the load fails
  // without one.
  int MisfitText;
  // The single replaced unit's "Index" must be present.
  bool IndexRequired;
  // Caption, explanation and the two column titles of its dialog.
  std::array<int, 4> DialogTexts;
  TNameFormatter Format;
  QStringList SizeElements;
  TSizeRule Rule;
};

void THydroDataModule::WarnWhilePolling(int text, int caption) {
  SetRefreshMode(1);
  FUi.ShowMessage(Translator->GetString(text), Translator->GetString(caption),
                  TMessageIcon::Warning);
  SetRefreshMode(0);
}

TMappingResult THydroDataModule::RunMappingDialog(TPairingModel& model,
                                                  const std::array<int, 4>& texts,
                                                  const QString& explanationName) {
  if (FMappingDialogs == nullptr) return TMappingResult::Cancel;
  TMappingTexts shown{Translator->GetString(texts[0]),  Translator->GetString(texts[1]),
                      Translator->GetString(texts[2]),  Translator->GetString(texts[3]),
                      Translator->GetString(kOkText),   Translator->GetString(kIgnoreText),
                      Translator->GetString(kAbortText)};
  shown.ExplanationName = explanationName;
  SetRefreshMode(1);
  const TMappingResult result = FMappingDialogs->RunMapping(model, shown);
  SetRefreshMode(0);
  FUi.ProcessMessages();
  return result;
}

// The size of the connected unit at address, in the order of the kind's
// size elements.
std::vector<int> THydroDataModule::UnitSize(const TUnitPairingKind& kind, int address) {
  if (kind.Device == Ciabatta) return {static_cast<int>(NUscite->GetValue())};
  if (kind.Device == Pompa) return {static_cast<int>(NumeroPompe->GetValue())};
  if (kind.Device == DimmerLuce) {
    return {static_cast<int>(NumeroUsciteDimmerLuce->GetField(0)),
            static_cast<int>(NumeroUsciteDimmerLuce->GetField(1))};
  }
  const int entry = kind.Table.FindAddress(address);
  return {entry < 0 ? -1 : kind.Table.Count(entry)};
}

void THydroDataModule::PairUnits(const TUnitPairingKind& kind, TLoadingDeviceErrorList& entries,
                                 TEventOperation& answer) {
  const auto fromFile = [](const TLoadingDeviceError* entry) { return entry->FromFile; };
  const bool hasFile = std::any_of(entries.begin(), entries.end(), fromFile);
  const bool hasConnected = !std::all_of(entries.begin(), entries.end(), fromFile);
  if (!hasFile || !hasConnected) {
    WarnWhilePolling(kind.OnlyOneSideText, kind.Caption);
    answer = eoAcceptAsTheyAre;
    return;
  }
  TMsDevice& device = *kind.Device;
  if (entries.size() == 2 && device.GetDeviceCount() == 1) {
    TLoadingDeviceError& file = *(entries[0]->FromFile ? entries[0] : entries[1]);
    device.SetSelectedDevice(0);
    const TFileUnit unit = ReadFileUnit(file.CustomElement, kind.SizeElements);
    const bool fits =
        (!kind.IndexRequired || unit.Index) &&
        SizeFits(unit.Sizes, UnitSize(kind, device.GetSelectedAddress()), TSizeRule::AllEqual);
    if (fits) {
      file.Target = device.GetDeviceInstance(0)->DeviceId;
      answer = eoLoadChosenPairs;
    } else if (kind.MisfitText != 0) {
      WarnWhilePolling(kind.MisfitText, kind.Caption);
      answer = eoAcceptAsTheyAre;
    } else {
      answer = eoAbortLoad;
    }
    return;
  }
  // The dialog: a row per connected unit of the table, the file's units as
  // the choices, each offered where its size fits.
  std::vector<std::vector<int>> rowSizes(entries.size());
  std::vector<TFileUnit> fileUnits(entries.size());
  TPairingModel model([&](int row, int choice) {
    return SizeFits(fileUnits[static_cast<std::size_t>(choice)].Sizes,
                    rowSizes[static_cast<std::size_t>(row)], kind.Rule);
  });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TLoadingDeviceError& entry = *entries[i];
    if (!entry.FromFile) continue;
    fileUnits[i] = ReadFileUnit(entry.CustomElement, kind.SizeElements);
    if (!fileUnits[i].Index || !fileUnits[i].HasNames) continue;
    model.AddChoice((this->*kind.Format)(fileUnits[i].FirstName, *fileUnits[i].Index),
                    static_cast<int>(i));
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TLoadingDeviceError& entry = *entries[i];
    if (entry.FromFile) continue;
    device.SetSelectedDevice(entry.Index);
    const int address = device.GetSelectedAddress();
    const int position = kind.Table.FindAddress(address);
    if (position < 0) continue;
    rowSizes[i] = UnitSize(kind, address);
    model.AddRow((this->*kind.Format)(GetDeviceName(address, 0), position), static_cast<int>(i));
  }
  switch (RunMappingDialog(model, kind.DialogTexts, QStringLiteral("LabelAnomalieUp"))) {
    case TMappingResult::Cancel:
      answer = eoAbortLoad;
      return;
    case TMappingResult::Ignore:
      answer = eoAcceptAsTheyAre;
      return;
    case TMappingResult::Ok:
      break;
  }
  const std::vector<std::pair<int, int>> pairs = model.Pairs();
  for (const auto& [connected, file] : pairs) {
    entries[static_cast<std::size_t>(connected)]->Target =
        entries[static_cast<std::size_t>(file)]->Id;
  }
  // An Ok that pairs nothing would only bring the same dialog back.
  answer = pairs.empty() ? eoAcceptAsTheyAre : eoLoadChosenPairs;
}

void THydroDataModule::CiabattaReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                   TEventOperation& answer) {
  PairUnits({Ciabatta,
             PowerUnitTable(),
             228,
             208,
             0,
             false,
             {208, 209, 210, 211},
             &THydroDataModule::FormatPowerUnitName,
             {QStringLiteral("Uscite")},
             TSizeRule::AllEqual},
            entries, answer);
}

void THydroDataModule::PompaReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                TEventOperation& answer) {
  PairUnits({Pompa,
             PumpUnitTable(),
             674,
             670,
             676,
             true,
             {670, 671, 672, 673},
             &THydroDataModule::FormatPumpUnitName,
             {QStringLiteral("Pumps")},
             TSizeRule::AllEqual},
            entries, answer);
}

void THydroDataModule::DimmerLuceReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                     TEventOperation& answer) {
  PairUnits({DimmerLuce,
             DimmerLightTable(),
             1056,
             1053,
             1057,
             true,
             {1053, 1063, 1064, 1065},
             &THydroDataModule::FormatDimmerLightName,
             {QStringLiteral("Channels"), QStringLiteral("Moons")},
             TSizeRule::AnyEqual},
            entries, answer);
}

void THydroDataModule::DimmerPompeReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                      TEventOperation& answer) {
  PairUnits({DimmerPompe,
             DimmerPumpTable(),
             1067,
             963,
             1068,
             true,
             {963, 1059, 1060, 1061},
             &THydroDataModule::FormatDimmerPumpName,
             {QStringLiteral("Pumps")},
             TSizeRule::AllEqual},
            entries, answer);
}

void THydroDataModule::PairSingleModule(TLoadingDeviceErrorList& entries, TEventOperation& answer,
                                        int text, int caption) {
  SetRefreshMode(1);
  if (entries.size() == 2 && entries[0]->FromFile != entries[1]->FromFile) {
    TLoadingDeviceError& file = *(entries[0]->FromFile ? entries[0] : entries[1]);
    const TLoadingDeviceError& connected = *(entries[0]->FromFile ? entries[1] : entries[0]);
    file.Target = connected.Id;
    answer = eoLoadChosenPairs;
  } else {
    FUi.ShowMessage(Translator->GetString(text), Translator->GetString(caption),
                    TMessageIcon::Warning);
    answer = eoAcceptAsTheyAre;
  }
  SetRefreshMode(0);
}

void THydroDataModule::ModuloEthernetReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                         TEventOperation& answer) {
  PairSingleModule(entries, answer, 668, 625);
}

void THydroDataModule::ModuloSMSReadDeviceDataError(TLoadingDeviceErrorList& entries, int,
                                                    TEventOperation& answer) {
  PairSingleModule(entries, answer, 755, 756);
}

}  // namespace reefdesk
