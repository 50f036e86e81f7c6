// Reads an item's stored values as the controller holds them, whatever
// conversion its fields lend, for the life of the guard.
#pragma once

#include "datamodel/data_item.h"

namespace reefdesk::cache {

class TRawReads {
 public:
  explicit TRawReads(TMsBaseData& item) : FItem(item), FConverting(item.GetConvertValues()) {
    FItem.SetConvertValues(false);
  }
  ~TRawReads() { FItem.SetConvertValues(FConverting); }
  TRawReads(const TRawReads&) = delete;
  TRawReads& operator=(const TRawReads&) = delete;

 private:
  TMsBaseData& FItem;
  bool FConverting;
};

}  // namespace reefdesk::cache
