// The power-unit table DefinizioneCiabatte comes in two layouts: 3-byte
// elements (output count, address, unused byte) or, on older controllers,
// 2-byte elements (address, output count). The record keeps its field names;
// which field holds what follows the element size.
#pragma once

#include "datamodel/data_item.h"

namespace reefdesk {

// The field numbers of the address and of the output count in a record.
struct TPowerUnitFields {
  int Address = 1;
  int Outputs = 0;
};

// Brings the record layout in step with the table's element size: a 2-field
// record of 3-byte elements gets the unused "Dummy" byte back, a 3-field
// record of 2-byte elements loses it. Other sizes leave it as it is.
void AdaptPowerUnitLayout(TMsBaseData& table, TPowerUnitFields& fields);

// Exchanges the first two bytes of every element of the selected instance's
// block, in memory only: after a change of layout the address and the output
// count keep their meaning.
void SwapPowerUnitFields(TMsBaseData& table);

}  // namespace reefdesk
