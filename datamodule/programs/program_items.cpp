#include "program_items.h"

#include "loaded_table.h"

namespace reefdesk::programs {

namespace {

// Holds the item's values raw for the length of one access: the programme
// fields are bit patterns and raw sensor values, whatever conversion a page
// has bound to the item.
class TRawAccess {
 public:
  explicit TRawAccess(TMsBaseData& item) : FItem(item), FConverting(item.GetConvertValues()) {
    FItem.SetConvertValues(false);
  }
  ~TRawAccess() { FItem.SetConvertValues(FConverting); }
  TRawAccess(const TRawAccess&) = delete;
  TRawAccess& operator=(const TRawAccess&) = delete;

 private:
  TMsBaseData& FItem;
  bool FConverting;
};

}  // namespace

int TProgramItemTable::Rows() { return LoadedElementCount(FItem); }

int TProgramItemTable::Fields() {
  const TMsStructure* layout = FItem.GetStructureData();
  return layout != nullptr ? layout->Count() : 0;
}

int TProgramItemTable::Get(int row, int field) {
  const TRawAccess raw(FItem);
  return static_cast<int>(FItem.GetVectorField(row, field));
}

void TProgramItemTable::Set(int row, int field, int value) {
  const TRawAccess raw(FItem);
  FItem.SetVectorField(row, field, value);
}

std::vector<int> ItemElements(TMsBaseData& item) {
  const TRawAccess raw(item);
  std::vector<int> elements(static_cast<std::size_t>(LoadedElementCount(item)));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    elements[i] = static_cast<int>(item.GetVectorElement(static_cast<int>(i)));
  }
  return elements;
}

}  // namespace reefdesk::programs
