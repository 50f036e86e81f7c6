// The elements a table's data item holds for the selected unit, asked so
// that no read lands outside it: a table not read (or not defined there)
// holds none, and asking that reports no error.
#pragma once

#include "datamodel/data_item.h"

namespace reefdesk {

inline int LoadedElementCount(TMsBaseData& item) {
  return item.GetDevice() != nullptr && item.GetLoaded() ? item.GetDetectedDimensionX() : 0;
}

inline bool IsLoadedElement(TMsBaseData& item, int index) {
  return index >= 0 && index < LoadedElementCount(item);
}

}  // namespace reefdesk
