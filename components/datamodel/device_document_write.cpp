// Writing a device into the configuration document: its Device element with
// one IstanzaDispositivo per instance, and the single-device document.
#include <QBuffer>

#include "components/configfile/configuration_file.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "document_support.h"

namespace reefdesk {

using namespace document;

bool TMsDevice::WriteData(QDomElement node, bool allInstances) {
  if (node.isNull()) return false;
  node.setAttribute(kName, QString::fromStdString(Name()));
  node.setAttribute(kModel, QString::number(FModel));
  // ReadData turns this attribute back into StoreUserValue, and leaves the setting alone where the
  // attribute is missing.
  node.setAttribute(kUnits, StoreUserValue ? kUserUnits : kDeviceUnits);
  if (!allInstances) return WriteInstanceData(node);
  for (int i = 0; i < GetDeviceCount(); ++i) {
    // WriteInstanceData works on FSelected, so each instance is selected in turn; afterwards the
    // last one stays selected.
    SetSelectedDevice(i);
    if (!WriteInstanceData(node)) return false;
  }
  return true;
}

bool TMsDevice::WriteInstanceData(QDomElement node) {
  const krymsbus::TDeviceProperties* unit = GetDeviceInstance(FSelected);
  // Null when nothing is selected, for example after ClearDeviceList has set FSelected to -1.
  if (unit == nullptr) return false;
  QDomElement instance = AppendElement(node, kInstance);
  // ReadData finds the connected unit by this Id.
  instance.setAttribute(kId, QString::number(unit->DeviceId));
  DoWriteInstanceCustomData(AppendElement(instance, kCustomData));
  AppendTextElement(instance, kBigEndian, YesNo(unit->BigEndian != 0));
  for (TMsBaseData* item : FDataItems) {
    // Undefined items leave no Data element; on loading they get DoMissingDataNode instead.
    if (!item->GetDefined()) continue;
    QDomElement data = AppendElement(instance, kData);
    data.setAttribute(kName, QString::fromStdString(item->Name()));
    // Name and serial code together are the key by which LoadInstanceData finds the element again.
    data.setAttribute(kSerialCode, QString::number(item->GetSerialCode()));
    if (!item->WriteData(data)) return false;
  }
  return true;
}

void TMsDevice::DoWriteInstanceCustomData(QDomElement node) {
  if (OnWriteCustomDeviceData) OnWriteCustomDeviceData(*this, FSelected, node);
}

bool TMsDevice::SaveToStream(QIODevice* stream, bool allInstances) {
  if (stream == nullptr) return false;
  QDomDocument document;
  // Device is itself the root here, whereas the list's document has its devices below DeviceList.
  // A failure leaves the stream unwritten.
  if (!WriteData(AppendRoot(document, kDevice), allInstances)) return false;
  return WriteDocument(document, stream);
}

bool TMsDevice::SaveToFile(const std::string& fileName, bool allInstances) {
  if (fileName.empty()) return false;
  QByteArray text;
  QBuffer buffer(&text);
  buffer.open(QIODevice::WriteOnly);
  // Built in memory before the file is opened for writing, so a failed build does not cost an
  // existing file.
  if (!SaveToStream(&buffer, allInstances)) return false;
  return WriteConfigurationFile(QString::fromStdString(fileName), text) == ConfigurationStatus::Ok;
}

}  // namespace reefdesk
