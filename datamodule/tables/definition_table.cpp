#include "definition_table.h"

namespace reefdesk {

int TDefinitionTable::Entries() const {
  return FItem.GetDataKind() == dkSingle ? 1 : FItem.GetDetectedDimensionX();
}

int TDefinitionTable::Field(int entry, int field) const {
  const double value =
      FItem.GetDataKind() == dkSingle ? FItem.GetField(field) : FItem.GetVectorField(entry, field);
  return static_cast<int>(value);
}

bool IsValidUnitAddress(TMsBaseData& slaveIds, int address) {
  return address >= 0 && address < slaveIds.GetDetectedDimensionX();
}

bool IsDefinedAndLoaded(TMsBaseData& item) { return item.GetDefined() && item.GetLoaded(); }

bool HasDataLoadedInstance(const TMsDevice& device) {
  return device.GetDataRead() && device.GetDeviceCount() > 0;
}

}  // namespace reefdesk
