/*
 * Reads definition records as integers, whether the item holds one record or a vector of them, and
 * offers the checks made before the entries are used.
 */
#include "definition_table.h"

#include "datamodel/structure.h"

namespace reefdesk {

int TDefinitionTable::Entries() const {
  return FItem.GetDataKind() == dkSingle ? 1 : FItem.GetDetectedDimensionX();
}

int TDefinitionTable::Field(int entry, int field) const {
  // A single record has no entry index, so entry is ignored for it.
  const double value =
      FItem.GetDataKind() == dkSingle ? FItem.GetField(field) : FItem.GetVectorField(entry, field);
  return static_cast<int>(value);
}

// Entries are tried in order, so with a duplicate address the lowest entry wins.
int TDefinitionTable::FindAddress(int address) const {
  const int entries = Entries();
  for (int entry = 0; entry < entries; ++entry) {
    if (Address(entry) == address) return entry;
  }
  return -1;
}

void ExchangeEntries(TMsBaseData& table, int a, int b) {
  const TMsStructure* layout = table.GetStructureData();
  // Without a layout the field count is 0 and nothing is exchanged.
  const int fields = layout != nullptr ? layout->Count() : 0;
  for (int field = 0; field < fields; ++field) {
    // Both values are read before either is written, or the first write would lose one of them.
    const double first = table.GetVectorField(a, field);
    const double second = table.GetVectorField(b, field);
    table.SetVectorField(a, field, second);
    table.SetVectorField(b, field, first);
  }
}

bool IsValidUnitAddress(TMsBaseData& slaveIds, int address) {
  // With 32 elements the addresses 0 to 31 pass, and 255 is refused.
  return address >= 0 && address < slaveIds.GetDetectedDimensionX();
}

bool IsDefinedAndLoaded(TMsBaseData& item) { return item.GetDefined() && item.GetLoaded(); }

bool HasDataLoadedInstance(const TMsDevice& device) {
  return device.GetDataRead() && device.GetDeviceCount() > 0;
}

}  // namespace reefdesk
