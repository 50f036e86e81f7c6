/*
 * Reads dosing rows out of a data item, finds free ones and computes a pump's toggled enabling
 * byte.
 */
#include "dosing_rows.h"

#include "datamodel/data_item.h"
#include "loaded_table.h"

namespace reefdesk::dosing {

TDosingRow ReadDosingRow(TMsBaseData& item, int row) {
  // An element that is not loaded gives the default row, whose pump byte 255 has 15 in bits 0-3
  // and so is free for up to 15 pumps.
  if (!IsLoadedElement(item, row)) return {};
  auto field = [&](TDosingField f) { return item.GetVectorField(row, f); };
  return {static_cast<int>(field(dfPump)),
          static_cast<int>(field(dfMillilitres)),
          field(dfDate),
          static_cast<int>(field(dfSeconds)),
          static_cast<int>(field(dfRepetition)),
          static_cast<int>(field(dfDilution))};
}

int FirstFreeRow(const std::vector<int>& pumpBytes, int pumpCount) {
  for (std::size_t row = 0; row < pumpBytes.size(); ++row)
    if (IsFreeRow(pumpBytes[row], pumpCount)) return static_cast<int>(row);
  return -1;
}

// For example 0x80 gives 0x00, 0x41 gives 0x81 and 0xC1 gives 0x01.
int ToggledEnable(int enable) {
  const int kept = enable & ~0xC0;
  return (enable & kPumpDisabled) != 0 ? kept : kept | kPumpDisabled;
}

}  // namespace reefdesk::dosing
