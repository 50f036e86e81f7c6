/*
 * Keeps the record layout, the field numbers and the bytes of the power-unit table in agreement.
 * AdaptPowerUnitLayout changes the structure and the numbers but no data, so values already in
 * memory need SwapPowerUnitFields after it.
 */
#include "power_unit_layout.h"

#include <utility>

#include "datamodel/data_instance.h"
#include "datamodel/device.h"

namespace reefdesk {

namespace {

constexpr int kShortElement = 2;
constexpr int kFullElement = 3;
constexpr int kUnusedField = 2;

}  // namespace

void AdaptPowerUnitLayout(TMsBaseData& table, TPowerUnitFields& fields) {
  TMsStructure* layout = table.GetStructureData();
  if (layout == nullptr) return;
  const int size = table.GetDataSize();
  if (layout->Count() == size) return;
  if (size == kFullElement && layout->Count() == kShortElement) {
    layout->Add()->SetItemName("Dummy");
    fields = {1, 0};
  } else if (size == kShortElement && layout->Count() == kFullElement) {
    layout->Delete(kUnusedField);
    fields = {0, 1};
  }
}

void SwapPowerUnitFields(TMsBaseData& table) {
  if (table.GetDevice() == nullptr) return;
  TDataInstance* record = table.GetInstance(table.GetDevice()->GetSelectedDevice());
  const int size = table.GetDataSize();
  // A size below 2 has no pair to exchange, and a size of 0 would keep the loop from advancing.
  if (record == nullptr || size < kShortElement) return;
  // In a 9-byte block of 3-byte elements the swaps start at 0, 3 and 6.
  for (std::size_t at = 0; at + 1 < record->Block.size(); at += static_cast<std::size_t>(size)) {
    std::swap(record->Block[at], record->Block[at + 1]);
  }
}

}  // namespace reefdesk
