// Finding the units of a device and keeping one descriptor per instance.
#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "link_commands.h"

namespace reefdesk {

// Looks the connection up again on each call, because the list's connection may have changed. For
// a virtual device or one without a list the result is null, which gives up any connection held
// before.
bool TMsDevice::RefreshConnectionObject() {
  TKryMsConnection* found = nullptr;
  if (!FVirtual && FDataCollection != nullptr) found = FDataCollection->GetConnection();
  if (found != FConnection) {
    RemoveFreeNotification(FConnection);
    FConnection = found;
    FreeNotification(FConnection);
  }
  return FConnection != nullptr;
}

bool TMsDevice::IsCompatibleDevice(const krymsbus::TDeviceProperties* properties) const {
  if (properties == nullptr) return false;
  // A negative FModel or FClient accepts any value. With FModel 100, FClient 5 and FGroup 7, a
  // unit of model 100 fits with class 5 or 7, but not with class 6.
  const bool modelFits = FModel < 0 || properties->Model == FModel;
  const bool classFits =
      FClient < 0 || properties->DeviceClass == FClient || properties->DeviceClass == FGroup;
  return modelFits && classFits;
}

void TMsDevice::CreateDeviceDescriptor(krymsbus::TDeviceProperties* properties) {
  auto descriptor = std::make_unique<TDeviceDescriptor>();
  descriptor->DeviceIndex = FConnection != nullptr ? FConnection->GetCurrentDeviceIndex() : -1;
  descriptor->Properties = properties;
  FDescriptors.push_back(std::move(descriptor));
  // The new instance is selected before the queries below, because SendCommand addresses the
  // selected unit.
  FSelected = GetDeviceCount() - 1;
  // The descriptor lives on the heap, so this reference stays valid even if the vector grows.
  TDeviceDescriptor& added = *FDescriptors.back();

  // A reply too short for its layout counts as no answer.
  if (const auto reply = SendCommand(commands::bufferLength())) {
    added.BufferLength = commands::parseBufferLength(*reply).value_or(0);
  }
  // The boot loader is asked just for units that report model 0; without a usable reply the boot
  // fields keep their initial values.
  if (properties->Model != 0) return;
  if (const auto reply = SendCommand(commands::bootLoaderInfo())) {
    if (const auto boot = commands::parseBootLoaderInfo(*reply)) {
      added.BootStatus = boot->BootStatus;
      added.AppModel = boot->AppModel;
      added.BootByte3 = boot->BootByte3;
      added.HardwareKind = boot->HardwareKind;
      added.BootByte5 = boot->BootByte5;
    }
  }
}

void TMsDevice::TakeOverCurrentUnit(krymsbus::TDeviceProperties* properties) {
  CreateDeviceDescriptor(properties);
  // Each item gets a record right after the descriptor was added, which keeps record and instance
  // indexes equal.
  for (TMsBaseData* item : FDataItems) item->AddDataInstance();
}

bool TMsDevice::PrepareTakeover() {
  // Must come first, since RefreshConnectionObject yields no connection for a virtual device.
  // Former instances are dropped only once the bus is known to be connected.
  FVirtual = false;
  if (!RefreshConnectionObject() || !FConnection->GetBusConnected()) return false;
  ClearDeviceList();
  FDataRead = false;
  FSelected = 0;
  return true;
}

// Takes over fitting units that the connection already knows, without searching the bus. The
// connection's current unit is moved through its list for this and put back at the end.
bool TMsDevice::Connect() {
  if (!PrepareTakeover()) return false;
  const int remembered = FConnection->GetCurrentDeviceIndex();
  const int units = FConnection->GetDeviceCount();
  for (int i = 0; i < units; ++i) {
    FConnection->SetCurrentDeviceIndex(i);
    krymsbus::TDeviceProperties* properties = FConnection->GetCurrentDevice();
    if (IsCompatibleDevice(properties)) TakeOverCurrentUnit(properties);
  }
  FConnection->SetCurrentDeviceIndex(remembered);
  return GetDeviceCount() > 0;
}

bool TMsDevice::FindDevices() {
  if (!PrepareTakeover()) return false;
  TKryMsConnection& connection = *FConnection;
  const int answerTimeout = connection.GetAnswerTimeout();
  // The enumeration timeout holds for the whole scan, including the queries sent by
  // CreateDeviceDescriptor; the former value is restored after the loop.
  connection.SetAnswerTimeout(connection.GetAnswerEnumerationTimeout());
  const int remembered = connection.GetCurrentDeviceIndex();
  for (int address = connection.GetMinAddress(); address <= connection.GetMaxAddress(); ++address) {
    // This device's own instances were cleared by PrepareTakeover, so the addresses skipped here
    // are held by other devices of the list.
    if (FDataCollection->IsDeviceAddressConnected(address)) continue;
    if (!connection.EnumerateDevice(address)) continue;
    krymsbus::TDeviceProperties* properties = connection.GetCurrentDevice();
    if (IsCompatibleDevice(properties)) {
      TakeOverCurrentUnit(properties);
    } else {
      // EnumerateDevice has added the unit to the connection; one that does not fit is taken out
      // again.
      connection.DeleteCurrentDevice();
    }
  }
  connection.SetAnswerTimeout(answerTimeout);
  connection.SetCurrentDeviceIndex(remembered);
  return GetDeviceCount() > 0;
}

// Adds one unit and keeps the instances already present, unlike Connect and FindDevices. On
// success the new unit stays the connection's current one; otherwise the former index is restored.
bool TMsDevice::ConnectNewDevice(int address) {
  FVirtual = false;
  if (!RefreshConnectionObject() || !FConnection->GetBusConnected()) return false;
  FDataRead = false;
  FSelected = 0;
  const int remembered = FConnection->GetCurrentDeviceIndex();
  if (FConnection->EnumerateDevice(address)) {
    krymsbus::TDeviceProperties* properties = FConnection->GetCurrentDevice();
    if (IsCompatibleDevice(properties)) {
      TakeOverCurrentUnit(properties);
      return true;
    }
    FConnection->DeleteCurrentDevice();
  }
  FConnection->SetCurrentDeviceIndex(remembered);
  return false;
}

bool TMsDevice::CreateVirtualDevices(int count) {
  // Runs before the count is checked, so a count of 0 still drops the old instances.
  Disconnect();
  if (count < 1) return false;
  FVirtual = true;
  for (int i = 0; i < count; ++i) {
    auto properties = std::make_unique<krymsbus::TDeviceProperties>();
    // An FModel of -1, which accepts any model, becomes 65535 here, and an FClient of -1 becomes
    // class 255.
    properties->Model = static_cast<std::uint16_t>(FModel & 0xFFFF);
    properties->DeviceClass = static_cast<std::uint8_t>(FClient & 0xFF);
    auto descriptor = std::make_unique<TDeviceDescriptor>();
    descriptor->DeviceIndex = i;
    descriptor->Properties = properties.get();
    // FVirtualProperties owns the record and the descriptor merely points to it; moving the
    // unique_ptr leaves the address unchanged.
    FVirtualProperties.push_back(std::move(properties));
    FDescriptors.push_back(std::move(descriptor));
  }
  FSelected = 0;
  FDataRead = false;
  return true;
}

// Forgets the instances without removing the units from the connection; DeleteAllDevices does that
// too.
void TMsDevice::Disconnect() {
  FDataRead = false;
  ClearDeviceList();
}

void TMsDevice::ClearDeviceList() {
  for (TMsBaseData* item : FDataItems) item->DeallocateMemory();
  // Descriptors go before the virtual properties they point to.
  FDescriptors.clear();
  FVirtualProperties.clear();
  FSelected = -1;
}

void TMsDevice::DeleteAllDevices() {
  if (FVirtual || !RefreshConnectionObject()) {
    Disconnect();
    return;
  }
  for (const auto& descriptor : FDescriptors) {
    if (FConnection->SetCurrentDevice(descriptor->Properties) &&
        FConnection->DeleteCurrentDevice()) {
      // Realigns the descriptors of all devices in the list, including those still to come in this
      // loop: 0, 1, 2 become 0, 0, 1 once the first is deleted.
      FDataCollection->NotifyDeviceDestruction(descriptor->DeviceIndex);
    }
  }
  ClearDeviceList();
}

void TMsDevice::DeleteSelectedDevice() {
  TDeviceDescriptor* selected = GetCurrentDeviceDescriptor();
  if (selected == nullptr) return;
  if (!FVirtual && RefreshConnectionObject() &&
      FConnection->SetCurrentDevice(selected->Properties) && FConnection->DeleteCurrentDevice()) {
    // The index is needed before ForgetInstance destroys the descriptor.
    FDataCollection->NotifyDeviceDestruction(selected->DeviceIndex);
  }
  ForgetInstance(FSelected);
  FSelected = -1;
}

void TMsDevice::ForgetInstance(int index) {
  // The items' records go with the instance, so that every later record keeps
  // the index of its instance.
  for (TMsBaseData* item : FDataItems) {
    // An item may have fewer records than there are instances, as CreateVirtualDevices adds none.
    if (item->GetInstanceCount() > index) item->RemoveDataInstance();
  }
  const krymsbus::TDeviceProperties* properties = FDescriptors[index]->Properties;
  // For a unit on the bus nothing matches here, since its properties are not owned by the device.
  std::erase_if(FVirtualProperties, [&](const auto& owned) { return owned.get() == properties; });
  FDescriptors.erase(FDescriptors.begin() + index);
}

void TMsDevice::RealignDeviceIndex(int removedIndex) {
  if (removedIndex < 0) return;
  for (const auto& descriptor : FDescriptors) {
    // Follows the connection's list closing the gap: after removal of 2, the indexes 1, 3, 5
    // become 1, 2, 4.
    if (descriptor->DeviceIndex > removedIndex) --descriptor->DeviceIndex;
  }
}

krymsbus::TDeviceProperties* TMsDevice::GetDeviceInstance(int index) const {
  const TDeviceDescriptor* descriptor = GetDeviceDescriptor(index);
  return descriptor != nullptr ? descriptor->Properties : nullptr;
}

TDeviceDescriptor* TMsDevice::GetDeviceDescriptor(int index) const {
  if (index < 0 || index >= GetDeviceCount()) return nullptr;
  // The pointer remains owned by the device and is valid until the descriptor is erased.
  return FDescriptors[static_cast<std::size_t>(index)].get();
}

TDeviceDescriptor* TMsDevice::GetCurrentDeviceDescriptor() const {
  return GetDeviceDescriptor(FSelected);
}

int TMsDevice::GetBufferLength() const {
  const TDeviceDescriptor* selected = GetCurrentDeviceDescriptor();
  // 0 also stands for a unit that gave no usable reply to the buffer length query.
  return selected != nullptr ? selected->BufferLength : 0;
}

}  // namespace reefdesk
