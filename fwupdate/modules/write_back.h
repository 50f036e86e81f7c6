// After a unit's new firmware starts, the PC's copy of its configuration goes
// back to it: every data item of its kind is written to the selected unit.
#pragma once

#include "datamodel/data_item.h"
#include "datamodel/device.h"

namespace reefdesk::updates {

inline void WriteBackItems(TMsDevice& device) {
  for (int i = 0; i < device.GetDataCount(); ++i) device.GetData(i)->Download();
}

}  // namespace reefdesk::updates
