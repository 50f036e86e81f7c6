// Each unit's own node of a configuration file: where the unit stood in its
// kind's definition table, its size and names, the Ethernet module's mail
// texts, the SMS module's string pointers and the controller's firmware
// version, written while a file is saved and put back while it is loaded.
#include "custom_node_text.h"
#include "hydro_data_module.h"
#include "mail_texts_node.h"
#include "unit_names.h"

namespace reefdesk {

using namespace files;
using namespace definition_fields;

namespace {

// Names of the file format shared by writers and readers; one changed here no longer matches files
// already saved.
const QString kIndex = QStringLiteral("Index");
const QString kAddress = QStringLiteral("Address");
const QString kNames = QStringLiteral("Names");
const QString kName = QStringLiteral("Name");
const QString kElement = QStringLiteral("Element");
const QString kControllerVersion = QStringLiteral("ControllerVersion");

// Names are stored per (address, element); elements are bytes.
constexpr int kLastElement = 255;

// The firmware version word: major * 256 + minor.
int FirmwareVersionWord(const krymsbus::TDeviceProperties& properties) {
  // Version 2.5 gives 2 * 256 + 5 = 517; while minor stays below 256, words compare in version
  // order.
  return properties.VersionMajor * 256 + properties.VersionMinor;
}

}  // namespace

// ---- Writers -------------------------------------------------------------

void THydroDataModule::AppendUnitNames(QDomElement& customNode, int address) {
  // Appended even for a unit without names, because ReadUnitNode restores nothing, not even the
  // unit's position, from a node that lacks it.
  QDomElement names = AppendTextElement(customNode, kNames, {});
  for (const TUnitName& name : ReadUnitNames(*NomiDispositivi, address)) {
    QDomElement element = AppendTextElement(names, kName, name.Name);
    element.setAttribute(kElement, name.Element);
  }
}

// Shared by the writers of power units, pumps and both dimmer kinds: looks up the selected unit's
// row in table, then writes that row, the address, the sizes appendSizes adds for the kind, and
// the names. A unit without a row, or a table not loaded, leaves customNode as it was, and
// ReadUnitNode then finds no Index to restore.
void THydroDataModule::WriteUnitNode(TMsDevice& sender, const TDefinitionTable& table,
                                     QDomElement& customNode,
                                     const std::function<void(int, QDomElement&)>& appendSizes) {
  if (!IsDefinedAndLoaded(table.Item())) return;
  const int address = sender.GetSelectedAddress();
  const int entry = table.FindAddress(address);
  if (entry < 0) return;
  AppendNumberElement(customNode, kIndex, entry);
  AppendNumberElement(customNode, kAddress, address);
  appendSizes(entry, customNode);
  AppendUnitNames(customNode, address);
}

void THydroDataModule::MasterWriteCustomDeviceData(TMsDevice& sender, int,
                                                   QDomElement& customNode) {
  // The controller is taken as device 0; with no device the node gets no version, which
  // MasterReadCustomDeviceData accepts without an error.
  const krymsbus::TDeviceProperties* controller =
      sender.GetDeviceCount() > 0 ? sender.GetDeviceInstance(0) : nullptr;
  if (controller == nullptr) return;
  AppendNumberElement(customNode, kControllerVersion, FirmwareVersionWord(*controller));
}

void THydroDataModule::CiabattaWriteCustomDeviceData(TMsDevice& sender, int,
                                                     QDomElement& customNode) {
  // CiabattaCheckDeviceComposition and the pairing of replaced units read the output count back
  // under this same name, so all three must agree.
  WriteUnitNode(sender, PowerUnitTable(), customNode, [this](int entry, QDomElement& node) {
    AppendNumberElement(node, QStringLiteral("Uscite"),
                        static_cast<long long>(GetPowerUnitField(entry, true)));
  });
}

void THydroDataModule::PompaWriteCustomDeviceData(TMsDevice& sender, int, QDomElement& customNode) {
  const TDefinitionTable table = PumpUnitTable();
  WriteUnitNode(sender, table, customNode, [&table](int entry, QDomElement& node) {
    AppendNumberElement(node, QStringLiteral("Pumps"), table.Count(entry));
  });
}

void THydroDataModule::DimmerLuceWriteCustomDeviceData(TMsDevice& sender, int,
                                                       QDomElement& customNode) {
  // The row goes unused because both sizes come from NumeroUsciteDimmerLuce: field 0 as Channels,
  // field 1 as Moons, the order in which UnitSize lists them for comparison.
  WriteUnitNode(sender, DimmerLightTable(), customNode, [this](int, QDomElement& node) {
    AppendNumberElement(node, QStringLiteral("Channels"),
                        static_cast<long long>(NumeroUsciteDimmerLuce->GetField(0)));
    AppendNumberElement(node, QStringLiteral("Moons"),
                        static_cast<long long>(NumeroUsciteDimmerLuce->GetField(1)));
  });
}

void THydroDataModule::DimmerPompeWriteCustomDeviceData(TMsDevice& sender, int,
                                                        QDomElement& customNode) {
  const TDefinitionTable table = DimmerPumpTable();
  WriteUnitNode(sender, table, customNode, [&table](int entry, QDomElement& node) {
    AppendNumberElement(node, QStringLiteral("Pumps"), table.Count(entry));
  });
}

// A sensor unit can fill several rows of its table, one per probe, so WriteUnitNode, which handles
// a single row, does not serve here. Each row with the unit's address becomes a Probe node, in
// table order.
void THydroDataModule::SensoreWriteCustomDeviceData(TMsDevice& sender, int,
                                                    QDomElement& customNode) {
  const int address = sender.GetSelectedAddress();
  const TDefinitionTable sensors = SensorTable();
  if (!IsDefinedAndLoaded(sensors.Item())) return;
  const int entries = sensors.Entries();
  for (int entry = 0; entry < entries; ++entry) {
    if (sensors.Field(entry, kSensorAddress) != address) continue;
    const int probe = sensors.Field(entry, kSensorProbe);
    QDomElement node = AppendTextElement(customNode, QStringLiteral("Probe"), {});
    AppendNumberElement(node, kIndex, entry);
    AppendNumberElement(node, kAddress, address);
    AppendNumberElement(node, QStringLiteral("Type"), sensors.Field(entry, kSensorKind));
    AppendNumberElement(node, QStringLiteral("ProbeIndex"), probe);
    AppendTextElement(node, kName,
                      ReadFirstDeviceName(*NomiDispositivi, address, probe).value_or(QString()));
  }
}

// Saves the whole pointer vector as one hexadecimal text with its element count beside it. While
// the pointers are not loaded, neither element is written.
void THydroDataModule::ModuloSMSWriteCustomDeviceData(TMsDevice&, int, QDomElement& customNode) {
  if (!PuntatoriStringhe->GetLoaded()) return;
  std::vector<double> pointers;
  const int count = PuntatoriStringhe->GetDetectedDimensionX();
  for (int element = 0; element < count; ++element) {
    pointers.push_back(PuntatoriStringhe->GetVectorElement(element));
  }
  AppendNumberElement(customNode, QStringLiteral("StringPointerCount"), count);
  AppendTextElement(customNode, QStringLiteral("StringPointerData"), HexPointerText(pointers));
}

void THydroDataModule::ModuloEthernetWriteCustomDeviceData(TMsDevice& sender, int,
                                                           QDomElement& customNode) {
  const int address = sender.GetSelectedAddress();
  const TDefinitionTable table = EthernetModuleTable();
  // Only row 0 of the table is looked at, which is why Index is written as a plain 0; a module at
  // another address writes nothing.
  if (!IsDefinedAndLoaded(table.Item()) || table.Address(0) != address) return;
  AppendNumberElement(customNode, kIndex, 0);
  AppendNumberElement(customNode, kAddress, address);
  AppendTextElement(customNode, kName, GetDeviceName(address, 0));
  memories::AppendMailTextsElement(customNode, FMailTexts);
}

// ---- Readers -------------------------------------------------------------

void THydroDataModule::ReadUnitNode(TMsDevice& sender, int selectedDevice, TMsBaseData& table,
                                    const TDefinitionTable& entries,
                                    const QDomElement& customNode) {
  sender.SetSelectedDevice(selectedDevice);
  const QDomElement names = customNode.firstChildElement(kNames);
  bool malformed = false;
  const std::optional<int> index = ChildInteger(customNode, kIndex, malformed);
  // This only raises the flag: LoadConfigurationFile checks it after LoadFromFile has returned and
  // then reports the load as failed.
  if (malformed) FFileDataError = true;
  if (!index || names.isNull() || !IsDefinedAndLoaded(table)) return;
  const int address = sender.GetSelectedAddress();
  const int count = entries.Entries();
  for (int entry = 0; entry < count; ++entry) {
    if (entries.Address(entry) != address) continue;
    // Puts the unit back in the row it had when saved, and the entry standing there takes its
    // place: saved at 3 and now at 1, rows 1 and 3 are exchanged. When the table has no entry at
    // the saved row, the order stays but the names are still set.
    if (entries.HasEntry(*index)) ExchangeEntries(table, entry, *index);
    for (QDomElement name = names.firstChildElement(kName); !name.isNull();
         name = name.nextSiblingElement(kName)) {
      const std::optional<int> element = ParseFileInteger(name.attribute(kElement));
      if (!element) {
        // An unreadable element number fails the load and ends this unit's names; those set before
        // it stay.
        FFileDataError = true;
        return;
      }
      // A name for an element no record can hold is skipped.
      if (*element < 0 || *element > kLastElement) continue;
      // Names go to the connected unit's present address; the Address saved in the file is not
      // consulted, so a unit may have changed address since.
      SetDeviceName(address, *element, name.text());
    }
  }
}

void THydroDataModule::MasterReadCustomDeviceData(TMsDevice&, int, QDomElement& customNode) {
  const QDomElement version = customNode.firstChildElement(kControllerVersion);
  // A missing or empty version is no error and leaves FFileControllerVersion untouched; only text
  // that is no number fails the load.
  if (version.isNull() || version.text().isEmpty()) return;
  const std::optional<int> value = ParseFileInteger(version.text());
  if (!value) {
    FFileDataError = true;
    return;
  }
  FFileControllerVersion = *value;
}

void THydroDataModule::CiabattaReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                                    QDomElement& customNode) {
  // The table goes in twice, as the data whose entries are exchanged and as the view searched by
  // address; both must refer to the same table.
  ReadUnitNode(sender, selectedDevice, *DefinizioneCiabatte, PowerUnitTable(), customNode);
}

void THydroDataModule::PompaReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                                 QDomElement& customNode) {
  ReadUnitNode(sender, selectedDevice, *DefinizionePompe, PumpUnitTable(), customNode);
}

void THydroDataModule::DimmerLuceReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                                      QDomElement& customNode) {
  // Channels and Moons are not put back: only position and names are restored, while the sizes
  // serve to pair replaced units.
  ReadUnitNode(sender, selectedDevice, *DefinizioneDimmerLuce, DimmerLightTable(), customNode);
}

void THydroDataModule::DimmerPompeReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                                       QDomElement& customNode) {
  ReadUnitNode(sender, selectedDevice, *DefinizioneDimmerPompe, DimmerPumpTable(), customNode);
}

void THydroDataModule::ModuloEthernetReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                                          QDomElement& customNode) {
  sender.SetSelectedDevice(selectedDevice);
  const int address = sender.GetSelectedAddress();
  const QString name = customNode.firstChildElement(kName).text();
  // A missing Name element also yields empty text, so the module then keeps its present name.
  if (!name.isEmpty()) SetDeviceName(address, 0, name);
  for (const auto& [text, value] : memories::MailTextWritesOnLoad(customNode)) {
    WriteMailText(text, value);
  }
}

// ---- Progress of a load --------------------------------------------------

void THydroDataModule::CiabattaBeforeReadDeviceData(TMsDevice& sender, int, QDomElement&,
                                                    TLoadOperation&) {
  // The window can disappear during a load, so it is asked for anew at each call; without one the
  // load simply goes on unshown.
  TLoadProgressWindow* window = FormCaricaDati.Get();
  if (window == nullptr) return;
  // Device kinds are told apart by the sender's pointer, so one handler can serve them all; a
  // sender in no row leaves the phase unchanged.
  const std::pair<const TMsDevice*, TLoadPhase> phases[] = {{Master, lphController},
                                                            {Ciabatta, lphPowerUnits},
                                                            {Sensore, lphSensors},
                                                            {Pompa, lphPumpUnits},
                                                            {ModuloEthernet, lphEthernetModule},
                                                            {DimmerPompe, lphDimmerPumps},
                                                            {DimmerLuce, lphDimmerLights}};
  for (const auto& [device, phase] : phases) {
    // Several units of one kind may repeat the call, which is harmless because SetPhase does
    // nothing for the current phase.
    if (device == &sender) window->SetPhase(phase);
  }
}

}  // namespace reefdesk
