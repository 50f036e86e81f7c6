// The names of the units, and the default names of those without one.
#include "hydro_data_module.h"
#include "unit_names.h"

namespace reefdesk {

namespace {

// The translator's texts that begin each kind's default name.
constexpr int kPowerUnitText = 223;
constexpr int kSensorText = 224;
constexpr int kPumpUnitText = 455;
constexpr int kDimmerLightText = 833;
constexpr int kDimmerPumpText = 871;

// What the current unit shows: its stored name, even an empty one, or its
// default name when it stores "-".
QString SelectedName(THydroDataModule& module, int address, int element, int index,
                     QString (THydroDataModule::*format)(const QString&, int)) {
  const QString stored = module.GetDeviceName(address, element);
  // Passing "-" on as the name makes FormatUnitName leave out the part after the number, so index
  // 4 shows the kind's text followed by 05.
  return stored == kNoOwnName ? (module.*format)(kNoOwnName, index) : stored;
}

}  // namespace

// Gives an empty text when the names are not loaded or no record names the pair. SelectedName
// shows that as it is, since only a stored "-" brings up the default name.
QString THydroDataModule::GetDeviceName(int address, int element) {
  return ReadDeviceName(*NomiDispositivi, address, element);
}

// Finds its record the same way as GetDeviceName, so a write lands on the record that a read
// shows, even when a pair is recorded twice.
void THydroDataModule::SetDeviceName(int address, int element, const QString& name) {
  WriteDeviceName(*NomiDispositivi, address, element, name);
}

// The index counts from 0 and the number shown from 1: index 0 gives 01 and index 11 gives 12.
QString THydroDataModule::FormatPowerUnitName(const QString& name, int index) {
  return FormatUnitName(Translator->GetString(kPowerUnitText), name, index);
}
QString THydroDataModule::FormatSensorName(const QString& name, int index) {
  return FormatUnitName(Translator->GetString(kSensorText), name, index);
}
QString THydroDataModule::FormatPumpUnitName(const QString& name, int index) {
  return FormatUnitName(Translator->GetString(kPumpUnitText), name, index);
}
QString THydroDataModule::FormatDimmerLightName(const QString& name, int index) {
  return FormatUnitName(Translator->GetString(kDimmerLightText), name, index);
}
QString THydroDataModule::FormatDimmerPumpName(const QString& name, int index) {
  return FormatUnitName(Translator->GetString(kDimmerPumpText), name, index);
}

// Element 0 names the unit itself, so the selected output plays no part here.
QString THydroDataModule::GetSelectedPowerUnitName() {
  return SelectedName(*this, FPowerUnitAddress, 0, FPowerUnitIndex,
                      &THydroDataModule::FormatPowerUnitName);
}
// A sensor is named by address and probe, so two probes at one address can have different names;
// the other kinds pass element 0.
QString THydroDataModule::GetSelectedSensorName() {
  return SelectedName(*this, FSensorAddress, FSensorProbe, FSensorIndex,
                      &THydroDataModule::FormatSensorName);
}
// The number of a default name comes from the entry's place in the definition table, not from the
// bus address.
QString THydroDataModule::GetSelectedPumpUnitName() {
  return SelectedName(*this, FPumpUnitAddress, 0, FPumpUnitIndex,
                      &THydroDataModule::FormatPumpUnitName);
}
QString THydroDataModule::GetSelectedDimmerLightName() {
  return SelectedName(*this, FDimmerLightAddress, 0, FDimmerLightIndex,
                      &THydroDataModule::FormatDimmerLightName);
}
QString THydroDataModule::GetSelectedDimmerPumpName() {
  return SelectedName(*this, FDimmerPumpUnitAddress, 0, FDimmerPumpUnitIndex,
                      &THydroDataModule::FormatDimmerPumpName);
}

}  // namespace reefdesk
