/*
 * Reshapes the record layout to match the element size by adding or deleting the two trailing
 * fields; because size and field count must both match, a second call changes nothing.
 */
#include "relation_layout.h"

#include "relation_fields.h"

namespace reefdesk::programs {

namespace {

void AddField(TMsStructure& layout, const char* name, TMSDataType type) {
  TStructureItem* field = layout.Add();
  field->SetItemName(name);
  field->SetDataType(type);
  field->SetArrayElements(1);
  field->DataSigned = false;
}

}  // namespace

bool AdaptRelationLayout(TMsBaseData& relations) {
  TMsStructure* layout = relations.GetStructureData();
  if (layout == nullptr) return false;
  const int size = relations.GetDataSize();
  if (size == kFullRelationSize && layout->Count() == kShortRelationFields) {
    AddField(*layout, "TempoAttesa", dtOneByte);
    AddField(*layout, "Ripetizione", dtTwoBytes);
    return true;
  }
  if (size == kShortRelationSize && layout->Count() == kFullRelationFields) {
    // The higher index goes first; deleting rfWait first would shift rfRepeat down to 5.
    layout->Delete(rfRepeat);
    layout->Delete(rfWait);
    return true;
  }
  return false;
}

}  // namespace reefdesk::programs
