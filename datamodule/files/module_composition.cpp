// Whether a configuration file fits the connected system beyond the number
// of units: power units by how many have each output count, sensors by how
// many probes of each kind the controller's table defines.
#include <array>

#include "custom_node_text.h"
#include "hydro_data_module.h"

namespace reefdesk {

using namespace files;
using namespace definition_fields;

namespace {

const QString kInstance = QStringLiteral("IstanzaDispositivo");
const QString kCustomData = QStringLiteral("CustomData");

// Counts every number found under each instance's "CustomData" by values
// that lies in 0 .. counters - 1; a number that cannot be read is reported.
template <std::size_t N, typename Values>
bool CountFileValues(const QDomElement& device, std::array<int, N>& counters, Values values) {
  bool malformed = false;
  for (QDomElement instance = device.firstChildElement(kInstance); !instance.isNull();
       instance = instance.nextSiblingElement(kInstance)) {
    const QDomElement custom = instance.firstChildElement(kCustomData);
    if (custom.isNull()) continue;
    for (const std::optional<int> value : values(custom, malformed)) {
      if (value && *value >= 0 && *value < static_cast<int>(N)) ++counters[*value];
    }
  }
  return !malformed;
}

}  // namespace

void THydroDataModule::CiabattaCheckDeviceComposition(TMsDevice&, QDomElement& node, bool& same) {
  std::array<int, 17> file{};
  std::array<int, 17> controller{};
  const bool readable = CountFileValues(node, file, [](const QDomElement& custom, bool& malformed) {
    return std::vector<std::optional<int>>{
        ChildInteger(custom, QStringLiteral("Uscite"), malformed)};
  });
  const TDefinitionTable table = PowerUnitTable();
  const int entries = IsDefinedAndLoaded(table.Item()) ? table.Entries() : 0;
  for (int entry = 0; entry < entries; ++entry) {
    SelectPowerUnit(entry);
    const int outputs = static_cast<int>(GetPowerUnitField(entry, true));
    if (IsValidUnitAddress(*IdentificativiSlave, FPowerUnitAddress) && outputs >= 0 &&
        outputs < static_cast<int>(controller.size())) {
      ++controller[static_cast<std::size_t>(outputs)];
    }
  }
  if (!readable || file != controller) same = false;
}

void THydroDataModule::SensoreCheckDeviceComposition(TMsDevice&, QDomElement& node, bool& same) {
  std::array<int, 9> file{};
  std::array<int, 9> controller{};
  const bool readable = CountFileValues(node, file, [](const QDomElement& custom, bool& malformed) {
    std::vector<std::optional<int>> kinds;
    for (QDomElement probe = custom.firstChildElement(QStringLiteral("Probe")); !probe.isNull();
         probe = probe.nextSiblingElement(QStringLiteral("Probe"))) {
      kinds.push_back(ChildInteger(probe, QStringLiteral("Type"), malformed));
    }
    return kinds;
  });
  const TDefinitionTable sensors = SensorTable();
  const int entries = IsDefinedAndLoaded(sensors.Item()) ? sensors.Entries() : 0;
  for (int entry = 0; entry < entries; ++entry) {
    const int kind = sensors.Field(entry, kSensorKind);
    if (IsValidUnitAddress(*IdentificativiSlave, sensors.Field(entry, kSensorAddress)) &&
        kind >= 0 && kind < static_cast<int>(controller.size())) {
      ++controller[static_cast<std::size_t>(kind)];
    }
  }
  if (!readable || file != controller) same = false;
}

}  // namespace reefdesk
