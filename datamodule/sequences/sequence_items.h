// The sequence table over the controller's DefinizioneSequenze, with the
// names of NomiSequenze: reads come from the items' blocks, writes go
// through the items.
#pragma once

#include "datamodel/data_item.h"
#include "sequence_rows.h"

namespace reefdesk::sequences {

class TSequenceItemTable final : public TSequenceTable {
 public:
  TSequenceItemTable(TMsBaseData& rows, TMsBaseData& names) : FRows(rows), FNames(names) {}
  int Rows() override;
  int Get(int row, TSequenceField field) override;
  void Set(int row, TSequenceField field, int value) override;
  void BeginDelayedWrite() override { FRows.SetDelayedWrite(true); }
  void EndDelayedWrite() override { FRows.SetDelayedWrite(false); }
  void ClearName(int sequence) override;

 private:
  TMsBaseData& FRows;
  TMsBaseData& FNames;
};

}  // namespace reefdesk::sequences
