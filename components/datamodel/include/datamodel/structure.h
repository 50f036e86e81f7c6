// The record layout of one element of a structured data item: fields in
// order, without padding; a field of n repetitions of w bytes takes n x w.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datamodel/ms_types.h"

namespace reefdesk {

class TBaseTransformation;
class TMsBaseData;
class TMsStructure;

class TStructureItem {
 public:
  explicit TStructureItem(TMsStructure* owner);

  bool DataSigned = false;

  TBaseTransformation* GetTransformation() const { return FTransformation; }
  // Registers with the owning data item, so that destroying the
  // transformation clears this reference.
  void SetTransformation(TBaseTransformation* transformation);

  const std::string& GetItemName() const { return FItemName; }
  void SetItemName(const std::string& name);

  int GetArrayElements() const { return FArrayElements; }
  void SetArrayElements(int count);

  TMSDataType GetDataType() const { return FDataType; }
  void SetDataType(TMSDataType type);

  int GetByteWidth() const { return FByteWidth; }
  int GetSize() const { return FByteWidth * FArrayElements; }
  int GetIndex() const;
  // Sum of the sizes of the fields before this one.
  int GetItemOffset() const;
  // ItemName, or the collection's default name when it is empty.
  std::string GetDisplayName() const;

  void Assign(const TStructureItem& source);

 private:
  TMsStructure* FOwner;
  TBaseTransformation* FTransformation = nullptr;
  std::string FItemName;
  int FArrayElements = 1;
  TMSDataType FDataType = dtOneByte;
  int FByteWidth = 1;
};

class TMsStructure {
 public:
  // owner: the data item whose DataSize follows the record length; may be none.
  explicit TMsStructure(TMsBaseData* owner = nullptr);
  ~TMsStructure();

  TMsStructure(const TMsStructure&) = delete;
  TMsStructure& operator=(const TMsStructure&) = delete;

  TStructureItem* Add();
  // Appends a new field and moves it to index, clamped to the fields.
  TStructureItem* Insert(int index);
  // Removes the field at index; nothing when index is out of range.
  void Delete(int index);
  int Count() const { return static_cast<int>(FItems.size()); }
  // None when index is out of range.
  TStructureItem* GetItem(int index) const;
  void SetItem(int index, const TStructureItem& item);
  // Replaces every field by copies of source's fields.
  void Assign(const TMsStructure& source);

  int GetTotalLength() const;
  // Passes the record length to the owning data item as its DataSize.
  void UpdateLength();

  TMsBaseData* GetOwner() const { return FOwner; }
  int IndexOf(const TStructureItem* item) const;

 private:
  TMsBaseData* FOwner;
  std::vector<std::unique_ptr<TStructureItem>> FItems;
};

}  // namespace reefdesk
