// The list-level data of a configuration file, which say which program wrote
// it, and the sensors' sampling times put back in line with the controller's
// after a load.
#include "custom_node_text.h"
#include "hydro_data_module.h"

namespace reefdesk {

using namespace files;
using namespace definition_fields;

namespace {

const QString kClient = QStringLiteral("Client");
const QString kVersion = QStringLiteral("Version");
// The files this program writes.
constexpr int kOwnClient = 0;
constexpr int kFileVersion = 3;
constexpr int kLoadCaption = 65;
constexpr int kNoVersionQuestion = 675;
// Sensor kinds that switch rather than sample.
constexpr int kDigitalKinds[] = {5, 7, 8};

}  // namespace

void THydroDataModule::KryDataListWriteCustomListData(TComponent&, QDomElement& node) {
  node.setAttribute(kClient, kOwnClient);
  node.setAttribute(kVersion, kFileVersion);
}

void THydroDataModule::KryDataListWarningLoadFromFile(TMsBaseData&) {}

void THydroDataModule::KryDataListReadCustomListData(TComponent&, QDomElement& node, bool& abort) {
  if (node.isNull()) {
    abort = false;
    return;
  }
  // A file of another program, or whose client is no number, is refused.
  const std::optional<int> client = ParseFileInteger(node.attribute(kClient));
  abort = !client || *client != kOwnClient;
  if (!abort && !node.hasAttribute(kVersion)) {
    abort = FUi.ShowMessage(Translator->GetString(kNoVersionQuestion),
                            Translator->GetString(kLoadCaption), TMessageIcon::Question,
                            TMessageButtons::YesNo) != TMessageResult::Yes;
  }
}

void THydroDataModule::FixSensorSamplingTimes() {
  if (!IsConnected() || !IsDefinedAndLoaded(*OreCampionamento) ||
      !IsDefinedAndLoaded(*DefinizioneSensori)) {
    return;
  }
  const TDefinitionTable sensors = SensorTable();
  const int kinds = OreCampionamento->GetDetectedDimensionX();
  for (int kind = 0; kind < kinds; ++kind) {
    if (std::find(std::begin(kDigitalKinds), std::end(kDigitalKinds), kind) !=
        std::end(kDigitalKinds)) {
      continue;
    }
    const double hours = OreCampionamento->GetVectorElement(kind);
    for (int entry = 0; entry < sensors.Entries(); ++entry) {
      const int address = sensors.Field(entry, kSensorAddress);
      const int probe = sensors.Field(entry, kSensorProbe);
      if (sensors.Field(entry, kSensorKind) != kind ||
          !IsValidUnitAddress(*IdentificativiSlave, address) ||
          !Sensore->SelectIfValidAddress(address) || !TempoCampionamento->GetLoaded() ||
          probe >= TempoCampionamento->GetDetectedDimensionX() ||
          TempoCampionamento->GetVectorElement(probe) == hours) {
        continue;
      }
      TempoCampionamento->SetVectorElement(probe, hours);
    }
  }
}

}  // namespace reefdesk
