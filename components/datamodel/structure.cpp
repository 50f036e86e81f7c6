/*
 * Keeps the ordered list of items that describes how a unit's data is laid out, and keeps the
 * owning data object in step with it. A change of an item's type, array count or number of items
 * ends in UpdateLength, which passes the summed item sizes to the owner's SetDataSize. A replaced
 * or dropped transformation is reported to the owner by its old pointer, after the list or item
 * has stopped referring to it. A structure may have no owner, and then neither report is made.
 */
#include "datamodel/structure.h"

#include <algorithm>

#include "datamodel/data_item.h"

namespace reefdesk {

int ByteWidthOf(TMSDataType type) {
  switch (type) {
    case dtTwoBytes:
      return 2;
    case dtThreeBytes:
      return 3;
    case dtFourBytes:
      return 4;
    case dtOneByte:
    case dtString:
      break;
  }
  return 1;
}

TStructureItem::TStructureItem(TMsStructure* owner) : FOwner(owner) {}

void TStructureItem::SetTransformation(TBaseTransformation* transformation) {
  // The old pointer is kept because the owner is told only once the new one is in place, so a scan
  // of the items at that point sees the new state.
  TBaseTransformation* old = FTransformation;
  FTransformation = transformation;
  if (TMsBaseData* data = FOwner->GetOwner()) data->TransformationReferenceChanged(old);
}

void TStructureItem::SetItemName(const std::string& name) { FItemName = name; }

void TStructureItem::SetArrayElements(int count) {
  FArrayElements = count;
  FOwner->UpdateLength();
}

void TStructureItem::SetDataType(TMSDataType type) {
  if (type == FDataType) return;
  FDataType = type;
  // The cached width must follow the type before the length is summed again.
  FByteWidth = ByteWidthOf(type);
  FOwner->UpdateLength();
}

int TStructureItem::GetIndex() const { return FOwner->IndexOf(this); }

// The offset is the sum of the sizes of the items before this one, so it shifts whenever an
// earlier item is resized, inserted or deleted.
int TStructureItem::GetItemOffset() const {
  int offset = 0;
  for (int i = 0; i < GetIndex(); ++i) offset += FOwner->GetItem(i)->GetSize();
  return offset;
}

std::string TStructureItem::GetDisplayName() const {
  return FItemName.empty() ? "TStructureItem" : FItemName;
}

void TStructureItem::Assign(const TStructureItem& source) {
  if (&source == this) return;
  // The fields are written directly rather than through the setters, so the owner gets one length
  // update at the end instead of one per field. The transformation pointer is copied, not the
  // object: both items then refer to the same one.
  FDataType = source.FDataType;
  FByteWidth = source.FByteWidth;
  DataSigned = source.DataSigned;
  FItemName = source.FItemName;
  FArrayElements = source.FArrayElements;
  SetTransformation(source.FTransformation);
  FOwner->UpdateLength();
}

TMsStructure::TMsStructure(TMsBaseData* owner) : FOwner(owner) {}

TMsStructure::~TMsStructure() = default;

TStructureItem* TMsStructure::Add() {
  FItems.push_back(std::make_unique<TStructureItem>(this));
  UpdateLength();
  return FItems.back().get();
}

TStructureItem* TMsStructure::Insert(int index) {
  auto item = std::make_unique<TStructureItem>(this);
  TStructureItem* added = item.get();
  // An index out of range is moved to the nearest end: with 3 items, -1 inserts at the front and 9
  // appends.
  const int at = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + at, std::move(item));
  UpdateLength();
  return added;
}

void TMsStructure::Delete(int index) {
  TStructureItem* removed = GetItem(index);
  if (removed == nullptr) return;
  // Read before the erase, which destroys the item and leaves removed dangling.
  TBaseTransformation* dropped = removed->GetTransformation();
  FItems.erase(FItems.begin() + index);
  if (FOwner != nullptr) FOwner->TransformationReferenceChanged(dropped);
  UpdateLength();
}

TStructureItem* TMsStructure::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(index)].get();
}

void TMsStructure::SetItem(int index, const TStructureItem& item) {
  if (TStructureItem* target = GetItem(index)) target->Assign(item);
}

void TMsStructure::Assign(const TMsStructure& source) {
  if (&source == this) return;
  // The old transformations are collected first, since clearing the list destroys the items that
  // hold them; the owner hears of them once no item refers to them any more.
  std::vector<TBaseTransformation*> dropped;
  for (const auto& item : FItems) dropped.push_back(item->GetTransformation());
  FItems.clear();
  if (FOwner != nullptr) {
    for (TBaseTransformation* old : dropped) FOwner->TransformationReferenceChanged(old);
  }
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.GetItem(i));
  // Needed for an empty source, where the loop adds nothing and so never reports the new length of
  // 0.
  UpdateLength();
}

int TMsStructure::GetTotalLength() const {
  int length = 0;
  for (const auto& item : FItems) length += item->GetSize();
  return length;
}

void TMsStructure::UpdateLength() {
  if (FOwner != nullptr) FOwner->SetDataSize(GetTotalLength());
}

int TMsStructure::IndexOf(const TStructureItem* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[static_cast<std::size_t>(i)].get() == item) return i;
  }
  return -1;
}

}  // namespace reefdesk
