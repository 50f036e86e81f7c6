/*
 * Holds an ordered set of devices that share one bus connection, and forwards what they report to
 * optional handlers. AddDevice and RemoveDevice go through the device's own SetDataCollection,
 * while Attach and Detach touch the vector alone. Errors go to OnError, or are thrown when no
 * handler is set. Work on the bus, such as realigning indexes or disconnecting, is passed to the
 * devices in list order.
 */
#include "datamodel/data_list.h"

#include <algorithm>

#include "connection/kry_ms_connection.h"
#include "datamodel/device.h"

namespace reefdesk {

std::string ComponentErrorText(const std::string& name, int code, int busError) {
  // Both codes travel as signed bytes.
  const auto asSignedByte = [](int value) {
    // Just the low eight bits count, read as signed: 255 is shown as -1 and 200 as -56.
    return std::to_string(static_cast<signed char>(static_cast<unsigned char>(value)));
  };
  return "Component " + name + " caused an error: code " + asSignedByte(code) + "." +
         asSignedByte(busError) + ".";
}

TKryDataList::TKryDataList(std::string name) : TComponent(std::move(name)) {}

TKryDataList::~TKryDataList() {
  // The list owns its devices; back() is read anew on each pass, so a destructor may change the
  // vector.
  while (!FDevices.empty()) {
    TMsDevice* last = FDevices.back();
    FDevices.pop_back();
    delete last;  // it finds itself gone from the list and leaves nothing behind
  }
}

void TKryDataList::SetConnection(TKryMsConnection* connection) {
  if (connection == FConnection) return;
  // The free notification moves along with the pointer, so that Notification can clear it when the
  // connection goes away.
  RemoveFreeNotification(FConnection);
  FConnection = connection;
  FreeNotification(FConnection);
}

void TKryDataList::Notification(TComponent* removed) {
  if (removed == FConnection) FConnection = nullptr;
}

void TKryDataList::AddDevice(TMsDevice* device) {
  if (device != nullptr) device->SetDataCollection(this);
}

void TKryDataList::RemoveDevice(TMsDevice* device) {
  // A device that belongs to another list is left there.
  if (device != nullptr && device->GetDataCollection() == this) device->SetDataCollection(nullptr);
}

void TKryDataList::Attach(TMsDevice* device) {
  if (std::find(FDevices.begin(), FDevices.end(), device) == FDevices.end()) {
    FDevices.push_back(device);
  }
}

void TKryDataList::Detach(TMsDevice* device) { std::erase(FDevices, device); }

TMsDevice* TKryDataList::GetDevice(int index) const {
  if (index < 0 || index >= GetDeviceCount()) return nullptr;
  return FDevices[static_cast<std::size_t>(index)];
}

void TKryDataList::SetDeviceIndex(TMsDevice* device, int index) {
  const auto found = std::find(FDevices.begin(), FDevices.end(), device);
  if (found == FDevices.end()) return;
  FDevices.erase(found);
  // The index counts positions after the removal: moving A to 5 in A, B, C clamps to 2 and gives
  // B, C, A.
  const int at = std::clamp(index, 0, GetDeviceCount());
  FDevices.insert(FDevices.begin() + at, device);
}

void TKryDataList::Change() {
  if (OnChange) OnChange(*this);
}

void TKryDataList::DoError(TComponent& sender, TMsComponentErrorCode code, int busError) {
  if (!ErrorsEnabled) return;
  if (OnError) {
    OnError(sender, code, busError, FAbortMode);
    return;
  }
  // Cleared before the throw, so later errors are dropped silently until ErrorsEnabled is set
  // again.
  ErrorsEnabled = false;
  throw EKryDataError(ComponentErrorText(sender.Name(), code, busError));
}

void TKryDataList::DoRefresh(TComponent& sender, TRefreshOperation operation, int param1,
                             int param2) {
  if (OnRefresh) OnRefresh(sender, operation, param1, param2);
}

bool TKryDataList::DoBeforeSetData(TMsBaseData& item) {
  bool abort = false;
  if (BeforeSetData) BeforeSetData(item, abort);
  return abort;
}

void TKryDataList::DoSetData(TMsBaseData& item) {
  if (OnSetData) OnSetData(item);
}

void TKryDataList::DoWarningForcedDataLoad(TMsBaseData& item) {
  if (OnWarningLoadFromFile) OnWarningLoadFromFile(item);
}

void TKryDataList::DoWriteCustomListData(QDomElement& node) {
  if (OnWriteCustomListData) OnWriteCustomListData(*this, node);
}

bool TKryDataList::DoReadCustomListData(QDomElement& node) {
  // Without a handler the load goes on; true makes LoadFromText stop and return false.
  bool abort = false;
  if (OnReadCustomListData) OnReadCustomListData(*this, node, abort);
  return abort;
}

void TKryDataList::SetNeverSaved(bool never) {
  if (never) FFileName.clear();
}

bool TKryDataList::IsDeviceAddressConnected(int address) const {
  for (const TMsDevice* device : FDevices) {
    for (int i = 0; i < device->GetDeviceCount(); ++i) {
      if (device->GetDeviceInstance(i)->Address == address) return true;
    }
  }
  return false;
}

void TKryDataList::NotifyDeviceDestruction(int busListIndex) {
  for (TMsDevice* device : FDevices) device->RealignDeviceIndex(busListIndex);
}

void TKryDataList::DisconnectAllDevices() {
  // Devices go first, because their descriptors hold property pointers obtained from the
  // connection.
  for (TMsDevice* device : FDevices) device->Disconnect();
  if (FConnection != nullptr) FConnection->DisconnectFromBus();
}

}  // namespace reefdesk
