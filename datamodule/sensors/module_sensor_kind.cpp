// The data module's kind table of the current sensor: texts, conversion,
// priority and limits, and the wording of switching readings.
#include "digital_state_text.h"
#include "hydro_data_module.h"
#include "platform/ansitext/ansi_text.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

// A null string adds nothing when GetDigitalStateText appends the tail.
QString TextOrNothing(const TTranslator& translator, int text) {
  return text == sensors::kNoText ? QString() : translator.GetString(text);
}

}  // namespace

// Reads FSensorUnit, so the caller must set that first, as SelectSensor does. A kind above
// kLastSensorKind, which includes a negative one cast to unsigned, still fills the fields, from
// the table's catch-all row, and returns false.
bool THydroDataModule::SetupSensorKind(unsigned kind) {
  const sensors::TSensorKindChoice choice = sensors::ChooseSensorKindRow(kind, FSensorUnit);
  const sensors::TSensorKindRow& row = choice.Row;
  FSensorMeasureName = TextOrNothing(*Translator, row.MeasureName);
  FSensorUnitText = AnsiToText(row.UnitText);
  FSensorTransformation = Transformation(row.Transformation);
  FSensorPriority = choice.Priority;
  // The old limits go in because a row without a largest delta keeps the previous one.
  FSensorLimits = sensors::ApplySensorKindRow(row, FSensorLimits);
  return kind <= sensors::kLastSensorKind;
}

bool THydroDataModule::SensorKindHasUnitChoice() {
  return sensors::SensorKindHasUnitChoice(FSensorKind);
}

// An index out of range gives 0; without a transformation the raw limit is returned.
double THydroDataModule::GetSensorLimit(int which) {
  if (which < 0 || which >= sensors::kSensorLimitCount) return 0;
  const double raw = FSensorLimits[static_cast<std::size_t>(which)];
  if (!sensors::IsConvertedLimit(which) || FSensorTransformation == nullptr) return raw;
  double user = raw;
  FSensorTransformation->Transform(raw, user);
  return user;
}

QString THydroDataModule::GetDigitalStateText(int reading) {
  const sensors::TDigitalStateWording wording =
      sensors::DigitalStateWording(FSensorKind, FSensorUnit, reading);
  return TextOrNothing(*Translator, wording.Text) + QString::fromStdString(wording.Tail);
}

}  // namespace reefdesk
