// The blackout table and the function keys over the controller's data items:
// every read comes from the item's block, every write goes through the item,
// which writes it at once or keeps it for its delayed write.
#pragma once

#include "blackout_programs.h"
#include "datamodel/data_item.h"
#include "function_keys.h"

namespace reefdesk::outputs {

// ProgrammiBlackOut.
class TBlackoutItemTable final : public TBlackoutTable {
 public:
  explicit TBlackoutItemTable(TMsBaseData& item) : FItem(item) {}
  int Count() override;
  int Get(int index, TBlackoutField field) override;
  void Set(int index, TBlackoutField field, int value) override;

 private:
  TMsBaseData& FItem;
};

// ShortCutTasti (old words) and ShortCutTastiNEW (new records).
class TFunctionKeyItemPair final : public TFunctionKeyItems {
 public:
  TFunctionKeyItemPair(TMsBaseData& oldWords, TMsBaseData& newRecords)
      : FOld(oldWords), FNew(newRecords) {}
  bool OldDefined() override;
  bool NewDefined() override;
  int OldCount() override;
  int NewCount() override;
  std::uint16_t OldWord(int key) override;
  void SetOldWord(int key, std::uint16_t word) override;
  int NewType(int key) override;
  void SetNewType(int key, int type) override;
  int NewTime(int key) override;
  void SetNewTime(int key, int seconds) override;

 private:
  TMsBaseData& FOld;
  TMsBaseData& FNew;
};

}  // namespace reefdesk::outputs
