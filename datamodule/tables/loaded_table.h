// The elements a table's data item holds for the selected unit, asked so
// that no read lands outside it: a table not read (or not defined there)
// holds none, and asking that reports no error.
#pragma once

#include <vector>

#include "datamodel/data_item.h"

namespace reefdesk {

inline int LoadedElementCount(TMsBaseData& item) {
  return item.GetDevice() != nullptr && item.GetLoaded() ? item.GetDetectedDimensionX() : 0;
}

inline bool IsLoadedElement(TMsBaseData& item, int index) {
  return index >= 0 && index < LoadedElementCount(item);
}

// An element the item can take: the item is defined on the unit and has its
// memory, read or not.
inline bool IsWritableElement(TMsBaseData& item, int element) {
  return item.GetDevice() != nullptr && item.GetDefined() && item.IsCurrentMemoryAllocated() &&
         element >= 0 && element < item.GetDetectedDimensionX();
}

// The elements the item holds for the selected unit, as whole numbers.
inline std::vector<int> LoadedElements(TMsBaseData& item) {
  std::vector<int> values;
  const int count = LoadedElementCount(item);
  for (int i = 0; i < count; ++i) values.push_back(static_cast<int>(item.GetVectorElement(i)));
  return values;
}

}  // namespace reefdesk
