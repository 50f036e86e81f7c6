// The controller's definition tables: one record per unit of a kind, whose
// address field says whether the entry names a unit. The reads go through the
// data item, on the controller instance selected there.
#pragma once

#include "data_dictionary.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"

namespace reefdesk {

// The field numbers of the definition tables other than the power units'.
namespace definition_fields {
using dictionary::fieldIndex;
using dictionary::ItemId;
constexpr int kSensorKind = fieldIndex(ItemId::DefinizioneSensori, "TipoSensore");
constexpr int kSensorAddress = fieldIndex(ItemId::DefinizioneSensori, "Indirizzo");
constexpr int kSensorProbe = fieldIndex(ItemId::DefinizioneSensori, "Sonda");
// DefinizionePompe, DefinizioneDimmerLuce and DefinizioneDimmerPompe alike.
constexpr int kUnitCount = fieldIndex(ItemId::DefinizionePompe, "NumeroPompe");
constexpr int kUnitAddress = fieldIndex(ItemId::DefinizionePompe, "Indirizzo");
static_assert(kUnitCount == fieldIndex(ItemId::DefinizioneDimmerLuce, "NumUscite") &&
              kUnitAddress == fieldIndex(ItemId::DefinizioneDimmerLuce, "Address") &&
              kUnitCount == fieldIndex(ItemId::DefinizioneDimmerPompe, "NumPompe") &&
              kUnitAddress == fieldIndex(ItemId::DefinizioneDimmerPompe, "Address"));
}  // namespace definition_fields

class TDefinitionTable {
 public:
  // countField: the field of the unit's output, pump or channel count; -1
  // when the table has none.
  TDefinitionTable(TMsBaseData& item, int addressField, int countField = -1)
      : FItem(item), FAddressField(addressField), FCountField(countField) {}

  TMsBaseData& Item() const { return FItem; }
  // The number of entries the controller reports.
  int Entries() const;
  bool HasEntry(int entry) const { return entry >= 0 && entry < Entries(); }
  int Field(int entry, int field) const;
  int Address(int entry) const { return Field(entry, FAddressField); }
  int Count(int entry) const { return Field(entry, FCountField); }
  // The first entry naming the unit at address; -1 when none does.
  int FindAddress(int address) const;

 private:
  TMsBaseData& FItem;
  int FAddressField;
  int FCountField;
};

// Exchanges entries a and b of a vector of records field by field, each
// field written to the controller at once.
void ExchangeEntries(TMsBaseData& table, int a, int b);

// An address names a unit when it is below the number of elements of
// IdentificativiSlave; entries without a unit carry 255.
bool IsValidUnitAddress(TMsBaseData& slaveIds, int address);

// The item exists on the selected instance and holds its values.
bool IsDefinedAndLoaded(TMsBaseData& item);

// The device's items were read, from the bus or a file, and it has a unit.
bool HasDataLoadedInstance(const TMsDevice& device);

// Some entry of the table names a unit and passes the test (entry index).
template <typename Test>
bool AnyEntryNamesUnit(const TDefinitionTable& table, TMsBaseData& slaveIds, Test test) {
  const int entries = table.Entries();
  for (int entry = 0; entry < entries; ++entry) {
    if (IsValidUnitAddress(slaveIds, table.Address(entry)) && test(entry)) return true;
  }
  return false;
}

inline bool AnyEntryNamesUnit(const TDefinitionTable& table, TMsBaseData& slaveIds) {
  return AnyEntryNamesUnit(table, slaveIds, [](int) { return true; });
}

}  // namespace reefdesk
