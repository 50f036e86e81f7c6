// The data module's current sensor: choosing it from DefinizioneSensori,
// its unit of measure, and its last polled value.
#include <span>

#include "data_dictionary.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

using dictionary::fieldIndex;
using dictionary::ItemId;

static_assert(kSensorKind >= 0 && kSensorAddress >= 0 && kSensorProbe >= 0);

// The fields the pages read and write in the current sensor's user units.
constexpr int kAlarmFields[] = {fieldIndex(ItemId::AllarmeSensore, "MinAllarme"),
                                fieldIndex(ItemId::AllarmeSensore, "MaxAllarme_Livelli")};
constexpr int kProgramFields[] = {fieldIndex(ItemId::ProgrammiUscite, "Riferimento"),
                                  fieldIndex(ItemId::ProgrammiUscite, "DeltaMin"),
                                  fieldIndex(ItemId::ProgrammiUscite, "DeltaMax")};

void GiveTransformation(TMsBaseData& item, std::span<const int> fields,
                        TBaseTransformation* transformation) {
  TMsStructure* layout = item.GetStructureData();
  if (layout == nullptr) return;
  for (const int field : fields) {
    if (TStructureItem* structureItem = layout->GetItem(field)) {
      structureItem->SetTransformation(transformation);
    }
  }
}

// The user value of raw 0, with the conversion on for the call whatever its
// state.
double ZeroOffset(TBaseTransformation* transformation) {
  double offset = 0;
  if (transformation == nullptr) return offset;
  const bool enabled = transformation->Enabled;
  transformation->Enabled = true;
  transformation->Transform(0, offset);
  transformation->Enabled = enabled;
  return offset;
}

}  // namespace

void THydroDataModule::SelectSensor(int index) {
  if (!IsLoadedElement(*DefinizioneSensori, index)) return;
  const TDefinitionTable sensors = SensorTable();
  FSensorIndex = index;
  FSensorAddress = sensors.Field(index, kSensorAddress);
  FSensorProbe = sensors.Field(index, kSensorProbe);
  FSensorKind = sensors.Field(index, kSensorKind);
  // A unit table shorter than the sensor table leaves the code at 0.
  FSensorUnit = IsLoadedElement(*UnitaMisuraSensore, index)
                    ? static_cast<int>(UnitaMisuraSensore->GetVectorElement(index))
                    : 0;
  SetupSensorKind(static_cast<unsigned>(FSensorKind));
  FSensorZeroOffset = ZeroOffset(FSensorTransformation);
  GiveTransformation(*AllarmeSensore, kAlarmFields, FSensorTransformation);
  GiveTransformation(*ProgrammiUscite, kProgramFields, FSensorTransformation);
}

void THydroDataModule::SetSensorUnit(int code) {
  if (FSensorIndex < 0) return;
  const std::optional<int> stored = sensors::SensorUnitToStore(FSensorKind, code);
  if (!stored || !IsLoadedElement(*UnitaMisuraSensore, FSensorIndex)) return;
  UnitaMisuraSensore->SetVectorElement(FSensorIndex, *stored);
  SelectSensor(FSensorIndex);
}

double THydroDataModule::GetSelectedSensorValue() {
  const std::vector<TSensorStatus>& sensors = FStatusCache.SensorStatus;
  if (!IsConnected() || FSensorIndex < 0 || FSensorIndex >= static_cast<int>(sensors.size())) {
    return 0;
  }
  const double raw = sensors[static_cast<std::size_t>(FSensorIndex)].Value;
  if (FSensorTransformation == nullptr) return raw;
  double user = 0;
  return FSensorTransformation->Transform(raw, user) == trOk ? user : 0;
}

}  // namespace reefdesk
