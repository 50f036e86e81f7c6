// The data item's properties, its place in its device, the links it looks
// up before each exchange, and the forwarding of its events.
#include <algorithm>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"

namespace reefdesk {

namespace {

// Used by TransferLimit when there is no device or the device gives no positive buffer length.
constexpr int kDefaultTransferLimit = 248;
constexpr int kFrameOverhead = 7;
// Elements that are not records hold at most 4 bytes; SetDataSize allows up to kMaxRecordSize only
// while FStructure is set.
constexpr int kMaxPlainSize = 4;
constexpr int kMaxRecordSize = 255;
constexpr int kMaxDimension = 255;

}  // namespace

TMsBaseData::TMsBaseData(std::string name, TMsDevice* device) : TComponent(std::move(name)) {
  SetDevice(device);
}

// Leaves the device's list, so that the device keeps no pointer to a destroyed item.
TMsBaseData::~TMsBaseData() { SetDevice(nullptr); }

void TMsBaseData::SetTransformation(TBaseTransformation* transformation) {
  TBaseTransformation* old = FTransformation;
  FTransformation = transformation;
  TransformationReferenceChanged(old);
}

// Brings the removal notices in line with the references in use. The old transformation is
// unregistered only when neither the item nor a field still refers to it: if the item drops one
// that field 2 also uses, the notice must stay, or Notification would not clear the field's
// pointer.
void TMsBaseData::TransformationReferenceChanged(TBaseTransformation* old) {
  std::vector<TBaseTransformation*> referenced{FTransformation};
  for (int i = 0; i < StructureCount(); ++i) {
    referenced.push_back(FStructureData->GetItem(i)->GetTransformation());
  }
  for (TBaseTransformation* transformation : referenced) FreeNotification(transformation);
  if (std::find(referenced.begin(), referenced.end(), old) == referenced.end()) {
    RemoveFreeNotification(old);
  }
}

// Clears each reference to a component that is going away, in the item and in its fields, so that
// later conversions do not follow a dangling pointer.
void TMsBaseData::Notification(TComponent* removed) {
  if (removed == FTransformation) FTransformation = nullptr;
  for (int i = 0; i < StructureCount(); ++i) {
    TStructureItem* field = FStructureData->GetItem(i);
    if (field->GetTransformation() == removed) field->SetTransformation(nullptr);
  }
}

// Blocks sized under the previous mode are dropped in both directions; a new allocation or
// detection must come before the next transfer.
void TMsBaseData::SetAutoDetectData(bool on) {
  if (on == FAutoDetectData) return;
  FAutoDetectData = on;
  DeallocateMemory();
}

// A code outside 0 to 65535 is ignored without an error, and the old one stays.
void TMsBaseData::SetSerialCode(int code) {
  if (code >= 0 && code <= 65535) FSerialCode = code;
}

// Sizes outside the range are ignored. Without detection a new size drops the blocks, since their
// length depends on it.
void TMsBaseData::SetDataSize(int size) {
  const int largest = FStructure ? kMaxRecordSize : kMaxPlainSize;
  if (size < 1 || size > largest || size == FDataSize) return;
  const int oldSize = FDataSize;
  FDataSize = size;
  if (!FAutoDetectData) {
    DeallocateMemory();
    return;
  }
  // The blocks the units gave stay, cut to the new element size, so that no
  // transfer or accessor reaches past them.
  for (TDataInstance& record : FInstances) {
    if (record.HasBlock()) record.Block = RecutBlock(record, oldSize, size, true);
  }
}

// With detection on, only the configured value changes: existing blocks keep the dimensions stored
// in their instances, which the accessors and transfers use.
void TMsBaseData::SetDimX(int columns) {
  if (columns < 1 || columns > kMaxDimension || columns == FDimX) return;
  FDimX = columns;
  if (!FAutoDetectData) DeallocateMemory();
}

void TMsBaseData::SetDimY(int rows) {
  if (rows < 1 || rows > kMaxDimension || rows == FDimY) return;
  FDimY = rows;
  if (!FAutoDetectData) DeallocateMemory();
}

int TMsBaseData::StructureCount() const { return FStructureData ? FStructureData->Count() : 0; }

// Switching on creates a new layout, replacing one given earlier through SetStructureData, so the
// switch must come before the layout.
void TMsBaseData::SetStructure(bool on) {
  if (on == FStructure) return;
  FStructure = on;
  if (on) {
    FStructureData = std::make_unique<TMsStructure>(this);
    return;
  }
  // The pointers are collected first because the fields vanish with the layout. The notices are
  // adjusted after the reset, when StructureCount is 0 and the fields no longer count as users.
  std::vector<TBaseTransformation*> dropped;
  for (int i = 0; i < StructureCount(); ++i) {
    dropped.push_back(FStructureData->GetItem(i)->GetTransformation());
  }
  FStructureData.reset();
  for (TBaseTransformation* old : dropped) TransformationReferenceChanged(old);
  // A record size is too large for a plain element: 12 becomes 1, while 4 or less is kept.
  if (FDataSize > kMaxPlainSize) SetDataSize(1);
}

void TMsBaseData::SetStructureData(const TMsStructure& layout) {
  if (&layout == FStructureData.get()) return;
  if (!FStructureData) FStructureData = std::make_unique<TMsStructure>(this);
  FStructureData->Assign(layout);
}

void TMsBaseData::SetBlockElementAccess(int elements) {
  if (elements > 0) FBlockElementAccess = elements;
}

// The choice is frozen while a delay is open, so the instances written at its end are those agreed
// on at its start.
void TMsBaseData::SetAllDeviceDelayed(bool on) {
  if (FDelayState == dsImmediate) FAllDevicesDelayed = on;
}

void TMsBaseData::SetDevice(TMsDevice* device) {
  if (device == FDevice) return;
  TMsDevice* old = FDevice;
  // FDevice is changed before each call to a device, so that a call back into SetDevice with the
  // same value returns at once instead of recursing.
  FDevice = nullptr;
  if (old != nullptr) old->RemoveData(this);
  FDevice = device;
  if (device != nullptr) device->AddData(this);
}

// An index out of range gives nullptr. This also covers the -1 that SelectedIndex returns without
// a device, so SelectedRecord needs no check of its own.
TDataInstance* TMsBaseData::GetInstance(int index) {
  if (index < 0 || index >= GetInstanceCount()) return nullptr;
  return &FInstances[static_cast<std::size_t>(index)];
}

const TDataInstance* TMsBaseData::GetInstance(int index) const {
  if (index < 0 || index >= GetInstanceCount()) return nullptr;
  return &FInstances[static_cast<std::size_t>(index)];
}

int TMsBaseData::SelectedIndex() const {
  return FDevice != nullptr ? FDevice->GetSelectedDevice() : -1;
}

TDataInstance* TMsBaseData::SelectedRecord() { return GetInstance(SelectedIndex()); }

// FConnection is valid only after this returns true. It is looked up before each exchange because
// the device or its collection may have changed since the last one.
bool TMsBaseData::RefreshConnectionObject() {
  FConnection = nullptr;
  if (FDevice != nullptr && FDevice->GetDataCollection() != nullptr) {
    FConnection = FDevice->GetDataCollection()->GetConnection();
  }
  return FConnection != nullptr;
}

int TMsBaseData::TransferLimit() const {
  const int buffer = FDevice != nullptr ? FDevice->GetBufferLength() : 0;
  // A buffer of 256 bytes leaves 249 for data. A buffer of 7 or less leaves no room, which sends
  // vectors and rows element by element.
  return buffer > 0 ? buffer - kFrameOverhead : kDefaultTransferLimit;
}

TLoadOperation TMsBaseData::DoCustomUpload() {
  // Without a handler, or with one that leaves the argument alone, the standard transfer runs.
  TLoadOperation operation = loStandard;
  if (OnCustomUploadData) OnCustomUploadData(*this, operation);
  return operation;
}

TLoadOperation TMsBaseData::DoCustomDownload() {
  TLoadOperation operation = loStandard;
  if (OnCustomDownloadData) OnCustomDownloadData(*this, operation);
  return operation;
}

// The loading mark is lifted while the handler runs. Otherwise ConvertAndWriteData would stop
// after storing a value in the block, and setters called by the handler would not reach the unit.
void TMsBaseData::DoMissingDataNode() {
  if (!OnMissingFileData) return;
  const bool loading = FDevice != nullptr && FDevice->GetLoadingFromFile();
  if (FDevice != nullptr) FDevice->SetLoadingFromFile(false);
  OnMissingFileData(*this);
  if (FDevice != nullptr) FDevice->SetLoadingFromFile(loading);
}

TMsDevice& TMsBaseData::RequireDevice() {
  if (FDevice == nullptr) throw EKryDataError("Data: " + Name() + ": missing Device Component");
  return *FDevice;
}

// Without a device there is nobody to report to, so RequireDevice throws. Checks that call
// DoError(mceNoDevice) therefore leave by exception, not by the return after it.
void TMsBaseData::DoError(TMsComponentErrorCode code, int busError) {
  RequireDevice().DoError(this, code, busError);
}

void TMsBaseData::DoRefresh(TRefreshOperation operation, int param1, int param2) {
  if (FDevice != nullptr) FDevice->DoRefresh(this, operation, param1, param2);
}

// True tells the caller to give up the transfer; the new value is already in the block by then.
bool TMsBaseData::DoBeforeSetData() { return RequireDevice().DoBeforeSetData(*this); }

void TMsBaseData::DoSetData() { RequireDevice().DoSetData(*this); }

}  // namespace reefdesk
