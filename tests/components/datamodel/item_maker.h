// Declaring a plain data item of a device, as the tests and the fuzz targets
// of the data model do.
#pragma once

#include <string>

#include "datamodel/data_item.h"

namespace reefdesk::test {

// A plain item of columns x rows elements of size bytes, owned by device.
inline TMsBaseData* MakeItem(TMsDevice* device, const std::string& name, int code, int size,
                             int columns = 1, int rows = 1) {
  auto* item = new TMsBaseData(name, device);
  item->SetSerialCode(code);
  item->SetDataSize(size);
  item->SetDimX(columns);
  item->SetDimY(rows);
  return item;
}

}  // namespace reefdesk::test
