/*
 * Builds the step dialog's lists and limits from the data module's definition tables. The unit and
 * sensor lists walk a table row by row, drop rows that fail the address or availability check, and
 * keep the row number as Object for the later calls. Several methods select a sensor, unit or
 * element in the module before reading from it, so that selection is shared state and a later call
 * can change it. SelectSensor has to come before the value conversions, which use the
 * transformation of the current sensor.
 */
#include "sequence_step_choices.h"

#include <cmath>

#include "caption_texts.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "hydro_data_module.h"
#include "sensor_kinds.h"
#include "sequence_rows.h"

namespace reefdesk {
namespace {

constexpr int kCountField = 0;
constexpr int kAddressField = 1;
constexpr int kProbeField = 2;
constexpr int kEqualText = 845, kAboveText = 842, kBelowText = 841;
// Carried as a comparison's Object, which differs from its place in the list: the first analog
// comparison has code 3.
constexpr int kEqual = 0, kAbove = 3, kBelow = 4;

QString ElementText(const QString& label, const QString& name) {
  return name.isEmpty() || name == label ? label : label + QStringLiteral(" - ") + name;
}
QString TwoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }
int Field(TMsBaseData& table, int row, int field) {
  return static_cast<int>(table.GetVectorField(row, field));
}
bool InTable(TMsBaseData& table, int row) {
  return row >= 0 && row < table.GetDetectedDimensionX();
}

}  // namespace

// The slave count is read once here, so an object made before the count changes keeps filtering by
// the old one.
TSequenceStepChoices::TSequenceStepChoices(THydroDataModule& module)
    : FModule(module), FBusIdentifierCount(module.IdentificativiSlave->GetDetectedDimensionX()) {}

QString TSequenceStepChoices::Text(int number) const { return UiText(*FModule.Translator, number); }

TChoices TSequenceStepChoices::Kinds() {
  THydroDataModule& m = FModule;
  TChoices kinds{{Text(768), sequences::skWait}};
  if (m.HasPowerUnits()) kinds.push_back({Text(769), sequences::skPowerOutput});
  if (!Sensors().empty()) kinds.push_back({Text(770), sequences::skSensorCondition});
  if (m.DefinizionePompe->GetDefined() && m.HasPumpUnits())
    kinds.push_back({Text(771), sequences::skDosing});
  if (m.HasDimmerPumpUnits() && m.DefinizioneDimmerPompe->GetDefined())
    kinds.push_back({Text(772), sequences::skDimmerPump});
  if (m.HasDimmerLightUnits() && m.DefinizioneDimmerLuce->GetDefined())
    kinds.push_back({Text(773), sequences::skDimmerLight});
  return kinds;
}

TChoices TSequenceStepChoices::PowerUnits() {
  TChoices units;
  // The row number goes along as Object because skipped rows shift the positions: with row 1
  // dropped, position 1 holds row 2.
  for (int i = 0; i < FModule.DefinizioneCiabatte->GetDetectedDimensionX(); ++i) {
    const int address = static_cast<int>(FModule.GetPowerUnitField(i, false));
    if (address < FBusIdentifierCount && FModule.IsPowerUnitAvailable(i))
      units.push_back({FModule.FormatPowerUnitName(FModule.GetDeviceName(address, 0), i), i});
  }
  return units;
}

TChoices TSequenceStepChoices::Outlets(int unit) {
  TChoices outlets;
  if (!InTable(*FModule.DefinizioneCiabatte, unit)) return outlets;
  // The flag picks the field: false gives the unit's bus address, true its number of outlets.
  const int address = static_cast<int>(FModule.GetPowerUnitField(unit, false));
  const int count = static_cast<int>(FModule.GetPowerUnitField(unit, true));
  // Name 0 of an address belongs to the unit itself, so outlet i has name i + 1: outlet B, at i =
  // 1, has name 2.
  for (int i = 0; i < count; ++i)
    outlets.push_back({ElementText(QChar(u'A' + i), FModule.GetDeviceName(address, i + 1)), i});
  return outlets;
}

TChoices TSequenceStepChoices::OutletStates() {
  return {{Text(290), 0}, {Text(291), 1}, {Text(244), 2}};
}

TChoices TSequenceStepChoices::Sensors() {
  TChoices sensors;
  TMsBaseData& table = *FModule.DefinizioneSensori;
  for (int i = 0; i < table.GetDetectedDimensionX(); ++i) {
    const int address = Field(table, i, kAddressField);
    if (address >= FBusIdentifierCount || !FModule.IsSensorAvailable(i)) continue;
    sensors.push_back(
        {FModule.FormatSensorName(FModule.GetDeviceName(address, Field(table, i, kProbeField)), i),
         i});
  }
  return sensors;
}

TSensorChoice TSequenceStepChoices::SelectSensor(int sensor) {
  // Everything below reads the module's current sensor, so the selection must come first; it also
  // stays in force for SensorValueToUser and SensorValueToRaw.
  FModule.SelectSensor(sensor);
  TSensorChoice choice;
  choice.Digital = sensors::IsDigitalSensorKind(FModule.FSensorKind);
  if (choice.Digital) {
    choice.Comparisons = {{Text(kEqualText), kEqual}};
    const int lowest = static_cast<int>(FModule.GetSensorLimit(1));
    const int highest = static_cast<int>(FModule.GetSensorLimit(2));
    // Each limit value is moved up by one for both the text and the Object: limits 0 and 1 give
    // states 1 and 2.
    for (int v = lowest; v <= highest; ++v)
      choice.States.push_back({FModule.GetDigitalStateText(v + 1), v + 1});
    return choice;
  }
  choice.Comparisons = {{Text(kAboveText), kAbove}, {Text(kBelowText), kBelow}};
  choice.Minimum = FModule.GetSensorLimit(1);
  choice.Maximum = FModule.GetSensorLimit(2);
  choice.Step = FModule.GetSensorLimit(3);
  choice.Value = FModule.GetSensorLimit(0);
  choice.UnitText = FModule.FSensorUnitText;
  return choice;
}

double TSequenceStepChoices::SensorValueToUser(int raw) {
  // Preset to the input, so a sensor without a transformation passes its raw value through
  // unchanged.
  double user = raw;
  if (FModule.FSensorTransformation) FModule.FSensorTransformation->Transform(raw, user);
  return user;
}

int TSequenceStepChoices::SensorValueToRaw(double user) {
  double raw = user;
  if (FModule.FSensorTransformation) FModule.FSensorTransformation->AntiTransform(user, raw);
  // A cast alone would cut towards zero; lround turns 24.9996 into 25, so a conversion's small
  // error does not lose a step.
  return static_cast<int>(std::lround(raw));
}

TChoices TSequenceStepChoices::PumpUnits() {
  TChoices units;
  TMsBaseData& table = *FModule.DefinizionePompe;
  for (int i = 0; i < table.GetDetectedDimensionX(); ++i) {
    const int address = Field(table, i, kAddressField);
    if (address < FBusIdentifierCount && FModule.IsPumpUnitAvailable(i))
      units.push_back({FModule.FormatPumpUnitName(FModule.GetDeviceName(address, 0), i), i});
  }
  return units;
}

TChoices TSequenceStepChoices::Pumps(int unit) {
  TChoices pumps;
  TMsBaseData& table = *FModule.DefinizionePompe;
  if (!InTable(table, unit)) return pumps;
  FModule.SelectPumpUnit(unit);
  const int address = Field(table, unit, kAddressField);
  for (int i = 0; i < Field(table, unit, kCountField); ++i)
    pumps.push_back({ElementText(QChar(u'A' + i), FModule.GetDeviceName(address, i + 1)), i});
  return pumps;
}

TPowerLimits TSequenceStepChoices::DoseLimits(int unit, int pump) {
  FModule.SelectPumpUnit(unit);
  FModule.SelectPump(pump);
  // MaxMillilitri is indexed by the pump alone, so which unit it speaks for rests on the
  // selections just made.
  return {1, FModule.MaxMillilitri->GetVectorElement(pump), 10};
}

int TSequenceStepChoices::UnitAddress(bool light, int unit) {
  TMsBaseData& table = light ? *FModule.DefinizioneDimmerLuce : *FModule.DefinizioneDimmerPompe;
  // A row outside the table gets the slave count itself, the lowest address that DimmerUnits
  // rejects.
  return InTable(table, unit) ? Field(table, unit, kAddressField) : FBusIdentifierCount;
}

TChoices TSequenceStepChoices::DimmerUnits(bool light) {
  TChoices units;
  TMsBaseData& table = light ? *FModule.DefinizioneDimmerLuce : *FModule.DefinizioneDimmerPompe;
  for (int i = 0; i < table.GetDetectedDimensionX(); ++i) {
    const int address = UnitAddress(light, i);
    if (address >= FBusIdentifierCount) continue;
    if (light && !FModule.DimmerLuce->SelectIfValidAddress(address)) continue;
    units.push_back({Text(light ? 833 : 871) + TwoDigits(i + 1) + QStringLiteral(" - ") +
                         FModule.GetDeviceName(address, 0),
                     i});
  }
  return units;
}

TChoices TSequenceStepChoices::DimmerChannels(bool light, int unit) {
  TChoices channels;
  TMsBaseData& table = light ? *FModule.DefinizioneDimmerLuce : *FModule.DefinizioneDimmerPompe;
  if (!InTable(table, unit)) return channels;
  // Besides filling the list, this leaves the unit selected in the module; a row outside the table
  // has already returned without touching the selection.
  if (light)
    FModule.SelectDimmerLightUnit(unit);
  else
    FModule.SelectDimmerPumpUnit(unit);
  const int address = UnitAddress(light, unit);
  const QString lead = light ? QStringLiteral("L") : QStringLiteral("P");
  for (int i = 0; i < Field(table, unit, kCountField); ++i)
    channels.push_back(
        {ElementText(lead + QString::number(i + 1), FModule.GetDeviceName(address, i + 1)), i});
  return channels;
}

TPowerLimits TSequenceStepChoices::DimmerPower(bool light, int unit, int channel) {
  if (light) {
    FModule.SelectDimmerLightUnit(unit);
    FModule.SelectDimmerLightChannel(channel);
    return {0, 100, 100};
  }
  FModule.SelectDimmerPumpUnit(unit);
  FModule.SelectDimmerPump(channel);
  // Fields 0 and 1 are read for the pump just selected. A pump with 30 and 100 gives the range 30
  // to 100 and starts at its lowest, 30, while a light starts at full power.
  const double lowest = FModule.AttributiDimmerPompe->GetField(0);
  return {lowest, FModule.AttributiDimmerPompe->GetField(1), lowest};
}

TChoices TSequenceStepChoices::DimmerModes() { return {{Text(1073), 0}, {Text(1072), 1}}; }

}  // namespace reefdesk
