// The data module's status-bar flags and their hints, over the status cache
// and the controller's tables.
#include "alarm_text.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "manual_levels.h"
#include "raw_reads.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

using dictionary::fieldIndex;
using dictionary::ItemId;

// Positions of fields within their dictionary items, looked up by name at compile time and passed
// to the element reads below.
constexpr int kAgendaDate = fieldIndex(ItemId::Agenda, "Data");
constexpr int kAlarmType = fieldIndex(ItemId::AllarmeSensore, "TipoAllarme");
constexpr int kLightChannels = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "LuciCount");
constexpr int kLastOldFirmware = 0x700;
const QString kNameSeparator = QStringLiteral(" - ");

// Lets the text builder reach the module's translator through the wording interface. It keeps a
// reference, so the translator must outlive it.
class TTranslatorWording final : public alarms::TAlarmWording {
 public:
  explicit TTranslatorWording(const TTranslator& translator) : FTranslator(translator) {}
  QString Text(int number) const override { return FTranslator.GetString(number); }
  QString Composed(int number, const QString& argument) const override {
    return FTranslator.GetComposedString(number, argument);
  }

 private:
  const TTranslator& FTranslator;
};

// The names the units have in NomiDispositivi, made up as the pages show
// them.
class TModuleAlarmNames final : public alarms::TAlarmNames {
 public:
  explicit TModuleAlarmNames(THydroDataModule& module) : FModule(module) {}

  // An entry that is not loaded gives an empty name, so its line in the hint consists of the
  // indent alone.
  QString Sensor(int entry) override {
    TMsBaseData& sensors = *FModule.DefinizioneSensori;
    if (!IsLoadedElement(sensors, entry)) return {};
    return FModule.GetDeviceName(static_cast<int>(sensors.GetVectorField(entry, kSensorAddress)),
                                 static_cast<int>(sensors.GetVectorField(entry, kSensorProbe)));
  }
  // The status entry is turned into a definition entry first, since both the address and the
  // displayed name go by the definition table.
  QString PowerUnit(int statusEntry) override {
    const int unit = UnitIndex(statusEntry);
    return FModule.FormatPowerUnitName(FModule.GetDeviceName(PowerUnitAddress(unit), 0), unit);
  }
  QString PowerUnitOutput(int statusEntry, int output) override {
    // Number 0 asks for the name of the unit itself, so the outputs are numbered from 1: output 0
    // is looked up as 1. Pump does the same for the pumps.
    return PowerUnit(statusEntry) + kNameSeparator +
           FModule.GetDeviceName(PowerUnitAddress(UnitIndex(statusEntry)), output + 1);
  }
  // Takes the entry as it is, without a mapping like UnitIndex: the pump and dimmer lists are
  // shaped with one entry per definition, even for units without a valid address.
  QString PumpUnit(int entry) override {
    return FModule.FormatPumpUnitName(
        FModule.GetDeviceName(Address(*FModule.DefinizionePompe, entry), 0), entry);
  }
  QString Pump(int entry, int pump) override {
    return PumpUnit(entry) + kNameSeparator +
           FModule.GetDeviceName(Address(*FModule.DefinizionePompe, entry), pump + 1);
  }
  QString DimmerLight(int entry) override {
    return FModule.FormatDimmerLightName(
        FModule.GetDeviceName(Address(*FModule.DefinizioneDimmerLuce, entry), 0), entry);
  }
  QString DimmerPump(int entry) override {
    return FModule.FormatDimmerPumpName(
        FModule.GetDeviceName(Address(*FModule.DefinizioneDimmerPompe, entry), 0), entry);
  }

 private:
  // BuildStatusCache leaves power units without a valid address out of the shape, so positions in
  // the status list can lag behind the definitions: if definition 1 is left out, status entry 1
  // stands for definition 2. An entry outside the list throws, because of at().
  int UnitIndex(int statusEntry) const {
    const std::vector<TPowerUnitStatus>& units = FModule.FStatusCache.PowerUnitStatus;
    return units.at(static_cast<std::size_t>(statusEntry)).UnitIndex;
  }
  int PowerUnitAddress(int unit) {
    return static_cast<int>(FModule.GetPowerUnitField(unit, false));
  }
  static int Address(TMsBaseData& table, int entry) {
    // An entry that is not loaded yields -1 in place of an address, so the table is not read
    // beyond what was loaded.
    return IsLoadedElement(table, entry)
               ? static_cast<int>(table.GetVectorField(entry, kUnitAddress))
               : -1;
  }

  THydroDataModule& FModule;
};

}  // namespace

// What the flags and texts read, gathered once per call.
struct THydroDataModule::TAlarmSources {
  std::vector<alarms::TAlarmSensor> Sensors;
  std::vector<int> ProgramSensors;
  std::vector<int> ComplexProgramTimes;
};

// Sensors keeps one element per loaded definition, in table order. Sensors off the bus are entered
// with a false flag and not skipped, because the text builder uses the same index for this list,
// the status list and the names.
THydroDataModule::TAlarmSources THydroDataModule::AlarmSources() {
  TAlarmSources sources;
  const int sensors = LoadedElementCount(*DefinizioneSensori);
  for (int i = 0; i < sensors; ++i) {
    const int address = static_cast<int>(DefinizioneSensori->GetVectorField(i, kSensorAddress));
    const int kind = static_cast<int>(DefinizioneSensori->GetVectorField(i, kSensorKind));
    // The alarm table can have fewer loaded elements than the definitions; a sensor without one
    // gets alarm type 0.
    const int alarmType = IsLoadedElement(*AllarmeSensore, i)
                              ? static_cast<int>(AllarmeSensore->GetVectorField(i, kAlarmType))
                              : 0;
    sources.Sensors.push_back({IsValidUnitAddress(*IdentificativiSlave, address),
                               sensors::IsDigitalSensorKind(kind), alarmType});
  }
  sources.ProgramSensors = OutputProgramSensors();
  if (HasComplexPrograms()) sources.ComplexProgramTimes = LoadedElements(*TempoProgrammiComplessi);
  return sources;
}

// Fills only what flags and texts share. The agenda, firmware and manual dimmer fields are added
// by GetAlarmFlags. Both callers keep the sources in a local declared before the inputs, so the
// lists outlive the inputs made from them.
alarms::TAlarmInputs THydroDataModule::AlarmInputs(const TAlarmSources& sources) {
  return {.Cache = FStatusCache,
          .Sensors = sources.Sensors,
          .ProgramSensors = sources.ProgramSensors,
          .HasComplexPrograms = HasComplexPrograms(),
          .ComplexProgramTimes = sources.ComplexProgramTimes,
          .EthernetModuleOffline = FEthernetModuleOffline,
          .SmsModuleOffline = FSmsModuleOffline};
}

// Collects the inputs and leaves the decision about each flag to AlarmFlags. It is not a pure
// read: the two manual dimmer checks select units as they go. Without a connection no flag is set.
int THydroDataModule::GetAlarmFlags() {
  if (!IsConnected()) return 0;
  bool agendaSet = false;
  {
    // Day numbers as stored: any date marks the entry as set.
    const cache::TRawReads rawDates(*Agenda);
    // One dated entry is enough, so the loop ends at the first. The enclosing block limits the raw
    // reading to this scan; it is over before the other tables are read.
    const int entries = LoadedElementCount(*Agenda);
    for (int i = 0; i < entries && !agendaSet; ++i) {
      agendaSet = Agenda->GetVectorField(i, kAgendaDate) != 0;
    }
  }
  const TAlarmSources sources = AlarmSources();
  alarms::TAlarmInputs inputs = AlarmInputs(sources);
  inputs.AgendaSet = agendaSet;
  inputs.FirmwareAbove700 = ControllerFirmwareAbove(kLastOldFirmware) != 0;
  // The selections these leave are restored by the poll that asks.
  inputs.DimmerLightManual = AnyDimmerLightManual();
  inputs.DimmerPumpManual = AnyDimmerPumpManual();
  return alarms::AlarmFlags(inputs);
}

// The manual mode is not in the status cache, so each unit has to be selected and its channels
// asked one by one. The search stops at the first manual channel and leaves that unit selected.
bool THydroDataModule::AnyDimmerLightManual() {
  const TDefinitionTable table = DimmerLightTable();
  const std::vector<TDimmerLightStatus>& units = FStatusCache.DimmerLightStatus;
  for (int j = 0; j < static_cast<int>(units.size()); ++j) {
    const TDimmerLightStatus& unit = units[static_cast<std::size_t>(j)];
    // A unit without channels and moons, without a valid address or not available is passed over
    // before anything is selected.
    if (unit.ChannelFlags.size() + unit.MoonFlags.size() == 0 ||
        !IsValidUnitAddress(*IdentificativiSlave, table.Address(j)) || !IsDimmerLightAvailable(j)) {
      continue;
    }
    SelectDimmerLightUnit(j);
    // The reads below go by the selected unit. If the selection did not take, they would answer
    // for another unit, so the index is compared first.
    if (FDimmerLightIndex != j || !IsDefinedAndLoaded(*NumeroUsciteDimmerLuce)) continue;
    const int channels = static_cast<int>(NumeroUsciteDimmerLuce->GetField(kLightChannels));
    for (int c = 0; c < channels; ++c) {
      // Level and mode are filled by the call. They start at 0 for each channel so that the mode
      // of an earlier channel cannot count for this one; the level is not used.
      std::uint8_t level = 0;
      std::uint8_t mode = 0;
      GetManualDimmerLightChannel(level, mode, c);
      if (mode == dimmers::kManualMode) return true;
    }
  }
  return false;
}

// Works like AnyDimmerLightManual, except that the number of pumps comes from the unit's status
// list and not from a table of the selected unit. The index j serves the status list and the
// definition table alike.
bool THydroDataModule::AnyDimmerPumpManual() {
  const TDefinitionTable table = DimmerPumpTable();
  const std::vector<TDimmerPumpStatus>& units = FStatusCache.DimmerPumpStatus;
  for (int j = 0; j < static_cast<int>(units.size()); ++j) {
    const int pumps = static_cast<int>(units[static_cast<std::size_t>(j)].States.size());
    if (pumps == 0 || !IsValidUnitAddress(*IdentificativiSlave, table.Address(j)) ||
        !IsDimmerPumpAvailable(j)) {
      continue;
    }
    SelectDimmerPumpUnit(j);
    if (FDimmerPumpUnitIndex != j) continue;
    for (int p = 0; p < pumps; ++p) {
      std::uint8_t level = 0;
      std::uint8_t mode = 0;
      GetManualDimmerPump(level, mode, p);
      if (mode == dimmers::kManualMode) return true;
    }
  }
  return false;
}

// Gathers the tables anew on each call, so the text shows the state at the time of the call and
// not at the time the flags were computed.
QString THydroDataModule::BuildAlarmText(int kind) {
  if (!IsConnected()) return {};
  const TAlarmSources sources = AlarmSources();
  const alarms::TAlarmInputs inputs = AlarmInputs(sources);
  TModuleAlarmNames names(*this);
  // The wording is a temporary that lasts until the call has returned, which is enough because
  // AlarmText returns a finished string and keeps no reference.
  return alarms::AlarmText(kind, inputs, TTranslatorWording(*Translator), names);
}

}  // namespace reefdesk
