// The device's properties, its place between its list and its data items,
// and the forwarding of their events to the list.
#include <algorithm>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"

namespace reefdesk {

TMsDevice::TMsDevice(std::string name, TKryDataList* list) : TComponent(std::move(name)) {
  SetDataCollection(list);
}

// The device leaves its list last, so that events forwarded while its items are being deleted
// still find the list.
TMsDevice::~TMsDevice() {
  ClearDeviceList();
  while (!FDataItems.empty()) delete FDataItems.back();  // each item leaves the list itself
  SetDataCollection(nullptr);
}

// Takes 16-bit values and -1; anything else, such as 70000, is ignored without a report and the
// old model stays. SetClient and SetGroup do the same for byte values, so 256 is ignored there.
void TMsDevice::SetModel(int model) {
  if (model >= -1 && model <= 65535) FModel = model;
}

void TMsDevice::SetClient(int deviceClass) {
  if (deviceClass >= -1 && deviceClass <= 255) FClient = deviceClass;
}

void TMsDevice::SetGroup(int deviceClass) {
  if (deviceClass >= -1 && deviceClass <= 255) FGroup = deviceClass;
}

// The device keeps no flag of its own: the answer is true when no item forbids such writes, and so
// also for a device without items.
bool TMsDevice::GetAllowDataIncongrousWrite() const {
  return std::all_of(FDataItems.begin(), FDataItems.end(),
                     [](const TMsBaseData* item) { return item->AllowIncongrousWrite; });
}

void TMsDevice::SetAllowDataIncongrousWrite(bool on) {
  for (TMsBaseData* item : FDataItems) item->AllowIncongrousWrite = on;
}

void TMsDevice::SetDataCollection(TKryDataList* list) {
  if (list == FDataCollection) return;
  if (FDataCollection != nullptr) FDataCollection->Detach(this);
  // Stored before Attach, so a call back into this method with the same list would end at its
  // first test.
  FDataCollection = list;
  if (FDataCollection != nullptr) FDataCollection->Attach(this);
}

// Joining works from both sides. An item that points elsewhere is first told its new device, and
// the call that comes back from SetDevice does the insertion; an item already in the list is not
// added twice but gives its present index.
int TMsDevice::AddData(TMsBaseData* item) {
  if (item == nullptr) return -1;
  if (item->GetDevice() != this) {
    item->SetDevice(this);  // comes back here once the item points to us
    return static_cast<int>(std::find(FDataItems.begin(), FDataItems.end(), item) -
                            FDataItems.begin());
  }
  const auto found = std::find(FDataItems.begin(), FDataItems.end(), item);
  if (found != FDataItems.end()) return static_cast<int>(found - FDataItems.begin());
  FDataItems.push_back(item);
  return GetDataCount() - 1;
}

int TMsDevice::RemoveData(TMsBaseData* item) {
  const auto found = std::find(FDataItems.begin(), FDataItems.end(), item);
  if (found == FDataItems.end()) return -1;
  const int index = static_cast<int>(found - FDataItems.begin());
  // Erased before the item is told, so a RemoveData call coming back from SetDevice finds nothing
  // and returns -1, which ends the recursion. An item that already points to another device keeps
  // that link.
  FDataItems.erase(found);
  if (item->GetDevice() == this) item->SetDevice(nullptr);
  return index;
}

void TMsDevice::SetDataIndex(TMsBaseData* item, int index) {
  const auto found = std::find(FDataItems.begin(), FDataItems.end(), item);
  if (found == FDataItems.end()) return;
  FDataItems.erase(found);
  // The index counts in the list without the item. With A, B, C, moving A to 5 first leaves B, C;
  // 5 is clamped to 2 and the result is B, C, A.
  const int at = std::clamp(index, 0, GetDataCount());
  FDataItems.insert(FDataItems.begin() + at, item);
}

TMsBaseData* TMsDevice::GetData(int index) const {
  if (index < 0 || index >= GetDataCount()) return nullptr;
  return FDataItems[static_cast<std::size_t>(index)];
}

// Drops the pointer to a connection that is going away, so that it is not used afterwards.
void TMsDevice::Notification(TComponent* removed) {
  if (removed == FConnection) FConnection = nullptr;
}

TKryDataList& TMsDevice::RequireList() {
  if (FDataCollection == nullptr) {
    throw EKryDataError("Device: " + Name() + ": missing List Component");
  }
  return *FDataCollection;
}

// Throws EKryDataError when the device has no list, as do DoBeforeSetData and DoSetData, while
// DoRefresh and DoWarningForcedDataLoad do nothing then. A null sender is replaced by the device
// itself.
void TMsDevice::DoError(TComponent* sender, TMsComponentErrorCode code, int busError) {
  RequireList().DoError(sender != nullptr ? *sender : *this, code, busError);
}

bool TMsDevice::DoBeforeSetData(TMsBaseData& item) { return RequireList().DoBeforeSetData(item); }

void TMsDevice::DoSetData(TMsBaseData& item) { RequireList().DoSetData(item); }

void TMsDevice::DoRefresh(TComponent* sender, TRefreshOperation operation, int param1, int param2) {
  if (FDataCollection != nullptr) {
    FDataCollection->DoRefresh(sender != nullptr ? *sender : *this, operation, param1, param2);
  }
}

void TMsDevice::DoWarningForcedDataLoad(TMsBaseData& item) {
  if (FDataCollection != nullptr) FDataCollection->DoWarningForcedDataLoad(item);
}

// Without a list the answer is 0, which the read loops take as the order to stop.
int TMsDevice::AbortMode() const {
  return FDataCollection != nullptr ? FDataCollection->GetAbortMode() : 0;
}

void TMsDevice::SetAbortMode(int mode) {
  if (FDataCollection != nullptr) FDataCollection->SetAbortMode(mode);
}

}  // namespace reefdesk
