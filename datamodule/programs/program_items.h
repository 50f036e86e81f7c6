// The programme tables over the controller's data items: reads come from the
// item's block as raw device values, writes go through the item, which sends
// them at once or keeps them for its delayed write.
#pragma once

#include <vector>

#include "complex_program_rows.h"
#include "datamodel/data_item.h"

namespace reefdesk::programs {

// A structured vector item; the rows it holds for the selected unit.
class TProgramItemTable final : public TProgramRowTable {
 public:
  explicit TProgramItemTable(TMsBaseData& item) : FItem(item) {}
  int Rows() override;
  int Fields() override;
  int Get(int row, int field) override;
  void Set(int row, int field, int value) override;

 private:
  TMsBaseData& FItem;
};

// The elements a plain vector item holds, as raw values.
std::vector<int> ItemElements(TMsBaseData& item);

}  // namespace reefdesk::programs
