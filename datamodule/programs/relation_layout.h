// The condition table RelazioniProgrammiComplessi comes with 10-byte rows or,
// on controllers up to firmware 7.00, with 7-byte rows that lack TempoAttesa
// and Ripetizione. The record follows the element size the item holds.
#pragma once

#include "datamodel/data_item.h"

namespace reefdesk::programs {

// Brings the record in step with the element size: 10-byte rows of five
// fields gain TempoAttesa (1 byte) and Ripetizione (2 bytes), 7-byte rows of
// seven fields lose them; anything else stays. True when the record changed.
bool AdaptRelationLayout(TMsBaseData& relations);

}  // namespace reefdesk::programs
