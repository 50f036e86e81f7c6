// Reading a device from the configuration document: its instance elements
// go to the connected units with the same DeviceId (or to virtual instances
// without bus connection), item by item, and the composition check.
#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "document_support.h"

namespace reefdesk {

using namespace document;

namespace {

// Describes an instance element of the document for which no connected unit has the same DeviceId.
// In pairing, its Target is the DeviceId of the unit that shall receive the element.
std::unique_ptr<TLoadingDeviceError> FileEntry(int id, const QDomElement& element) {
  auto entry = std::make_unique<TLoadingDeviceError>();
  entry->Id = id;
  entry->FromFile = true;
  entry->Element = element;
  entry->CustomElement = element.firstChildElement(kCustomData);
  return entry;
}

// The reverse case: a unit that no element was loaded into. Element is the whole Device element,
// and Target will name the Id of one of its children.
std::unique_ptr<TLoadingDeviceError> ConnectedEntry(int id, int index, const QDomElement& device) {
  auto entry = std::make_unique<TLoadingDeviceError>();
  entry->Id = id;
  entry->Index = index;
  entry->Element = device;
  return entry;
}

}  // namespace

bool TMsDevice::BusConnectedForLoad() {
  // Asks the list rather than FConnection, which RefreshConnectionObject sets to null while the
  // device is virtual.
  TKryMsConnection* connection =
      FDataCollection != nullptr ? FDataCollection->GetConnection() : nullptr;
  return connection != nullptr && connection->GetBusConnected();
}

int TMsDevice::FindInstanceById(int deviceId) const {
  for (int i = 0; i < GetDeviceCount(); ++i) {
    if (GetDeviceInstance(i)->DeviceId == deviceId) return i;
  }
  return -1;
}

bool TMsDevice::ReadData(QDomElement node) {
  if (node.isNull()) {
    DoError(this, mceFileContent, 0);
    return false;
  }
  const std::vector<QDomElement> children = ElementChildren(node);
  const bool connected = BusConnectedForLoad();
  // Without a bus, each child element gets one virtual instance. A node without children fails
  // here, after the former instances were already dropped.
  if (!connected && !CreateVirtualDevices(static_cast<int>(children.size()))) {
    DoError(this, mceNoInstancesInFile, mceNoConnection);
    return false;
  }
  // LoadInstanceData sets the mark again; the units still unmarked after the loop are offered for
  // pairing.
  for (const auto& descriptor : FDescriptors) descriptor->Matched = false;
  if (node.hasAttribute(kUnits)) StoreUserValue = node.attribute(kUnits) == kUserUnits;

  std::vector<std::unique_ptr<TLoadingDeviceError>> entries;
  for (std::size_t position = 0; position < children.size(); ++position) {
    const QDomElement& child = children[position];
    const std::optional<int> id = IntegerAttribute(child, kId);
    // Elements before this one have already been loaded and stay so; there is no rollback.
    if (!id) {
      DoError(this, mceFileContent, 0);
      return false;
    }
    // Offline, the element at position 2 goes to virtual instance 2, which takes over its Id. On
    // the bus the DeviceId decides and the position has no meaning.
    int target = static_cast<int>(position);
    if (connected) {
      target = FindInstanceById(*id);
    } else {
      // DeviceId has 16 bits, so an Id of 65537 would be stored as 1.
      GetDeviceInstance(target)->DeviceId = static_cast<std::uint16_t>(*id & 0xFFFF);
    }
    if (target < 0) {
      entries.push_back(FileEntry(*id, child));
    } else if (!LoadInstanceData(target, child)) {
      return false;
    }
  }
  for (int i = 0; i < GetDeviceCount(); ++i) {
    if (!FDescriptors[static_cast<std::size_t>(i)]->Matched) {
      entries.push_back(ConnectedEntry(GetDeviceInstance(i)->DeviceId, i, node));
    }
  }
  // With no entries left over, this just sets FDataRead and succeeds.
  return PairUnmatchedInstances(node, entries);
}

bool TMsDevice::LoadInstanceData(int instance, QDomElement node) {
  SetSelectedDevice(instance);
  // Selecting may be refused, so the result is checked before the items, which belong to the
  // selected instance, are filled.
  if (FSelected != instance) {
    DoError(this, mceNoInstance, 0);
    return false;
  }
  const TLoadOperation before = DoBeforeReadFromFile(node);
  if (before == loDone) return true;
  if (before == loFail) return false;
  const std::optional<QString> bigEndian = ChildText(node, kBigEndian);
  // The element is required for connected units as well, although its value is applied to virtual
  // ones alone.
  if (!bigEndian) {
    DoError(this, mceFileContent, 0);
    return false;
  }
  if (FVirtual) GetDeviceInstance(instance)->BigEndian = *bigEndian == kYes ? 1 : 0;

  // Stays in force until the method returns, and so covers the items and the custom data handler.
  const TLoadingFromFileScope loading(*this);
  for (TMsBaseData* item : FDataItems) {
    const QString name = QString::fromStdString(item->Name());
    const std::optional<QDomElement> data =
        FindChild(node, kData, [&](const QDomElement& candidate) -> std::optional<bool> {
          // The name is compared first, so a malformed SerialCode matters just on a Data element
          // bearing this item's name; there it ends the search and fails the load.
          if (candidate.attribute(kName) != name) return false;
          return IntegerAttributeEquals(candidate, kSerialCode, item->GetSerialCode());
        });
    if (!data) {
      DoError(this, mceFileContent, 0);
      return false;
    }
    // A null element means that the document has no Data for this item. The item is told and the
    // load continues.
    if (data->isNull()) {
      item->DoMissingDataNode();
    } else if (!item->ReadData(*data)) {
      return false;
    }
  }
  DoReadInstanceCustomData(node.firstChildElement(kCustomData));
  if (TDeviceDescriptor* selected = GetCurrentDeviceDescriptor()) selected->Matched = true;
  return true;
}

// Loads one element into the selected instance, chosen by its position among the children. The
// element's Id is not compared with the unit's DeviceId, and no pairing follows.
bool TMsDevice::ReadCurrentDeviceData(QDomElement node, int childIndex) {
  if (node.isNull()) {
    DoError(this, mceFileContent, 0);
    return false;
  }
  TDeviceDescriptor* selected = GetCurrentDeviceDescriptor();
  if (selected == nullptr) {
    DoError(this, mceNoInstance, 0);
    return false;
  }
  selected->Matched = false;
  if (node.hasAttribute(kUnits)) StoreUserValue = node.attribute(kUnits) == kUserUnits;
  const std::vector<QDomElement> children = ElementChildren(node);
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) {
    DoError(this, mceFileContent, 0);
    return false;
  }
  return LoadInstanceData(FSelected, children[static_cast<std::size_t>(childIndex)]);
}

bool TMsDevice::CheckDeviceComposition(QDomElement node) {
  // Counts must agree before the handler is asked; without a handler, equal counts are enough.
  if (static_cast<int>(ElementChildren(node).size()) != GetDeviceCount()) return false;
  bool same = true;
  if (OnCheckDeviceComposition) OnCheckDeviceComposition(*this, node, same);
  return same;
}

void TMsDevice::DoReadInstanceCustomData(QDomElement node) {
  if (OnReadCustomDeviceData) OnReadCustomDeviceData(*this, FSelected, node);
}

TLoadOperation TMsDevice::DoBeforeReadFromFile(QDomElement node) {
  TLoadOperation operation = loStandard;
  if (BeforeReadDeviceData) BeforeReadDeviceData(*this, FSelected, node, operation);
  return operation;
}

void TMsDevice::DoMissingDeviceNode() {
  FLoadingFromFile = false;
  if (OnMissingFileDevice) OnMissingFileDevice(*this);
}

}  // namespace reefdesk
