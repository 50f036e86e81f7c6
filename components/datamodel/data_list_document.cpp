// The configuration document of the whole system: DeviceList with the
// list's own CustomData and one Device element per device; reading it into
// the connected units, and checking that its instances fit them.
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "document_support.h"
#include "document_text.h"

namespace reefdesk {

using namespace document;

namespace {

// The first Device element for the model: a null element when there is none,
// none when a Device element on the way has no integer Model.
std::optional<QDomElement> DeviceElementOf(const QDomElement& deviceList, int model) {
  return FindChild(deviceList, kDevice, [model](const QDomElement& candidate) {
    return IntegerAttributeEquals(candidate, kModel, model);
  });
}

// Calls visit (device, its Device element or a null element) for each device
// in list order; false as soon as visit returns false, or after error 14 for
// a Device element without an integer Model.
template <typename Visit>
bool EachDeviceElement(TKryDataList& list, const QDomElement& deviceList, Visit visit) {
  for (int i = 0; i < list.GetDeviceCount(); ++i) {
    TMsDevice& device = *list.GetDevice(i);
    const std::optional<QDomElement> element = DeviceElementOf(deviceList, device.GetModel());
    if (!element) {
      list.DoError(list, mceFileContent, 0);
      return false;
    }
    if (!visit(device, *element)) return false;
  }
  return true;
}

}  // namespace

bool TKryDataList::SaveToStream(QIODevice* stream) {
  if (stream == nullptr) return false;
  QDomDocument document;
  QDomElement root = AppendRoot(document, kDeviceList);
  QDomElement custom = AppendElement(root, kCustomData);
  DoWriteCustomListData(custom);
  for (int i = 0; i < GetDeviceCount(); ++i) {
    if (!GetDevice(i)->WriteData(AppendElement(root, kDevice), true)) return false;
  }
  return WriteDocument(document, stream);
}

bool TKryDataList::LoadFromStream(QIODevice* stream) {
  return stream != nullptr && LoadFromText(stream->readAll());
}

bool TKryDataList::CheckSystemComposition(QIODevice* stream) {
  return stream != nullptr && CheckCompositionOfText(stream->readAll());
}

std::optional<QDomDocument> TKryDataList::DeviceListOf(const QByteArray& text) {
  std::optional<QDomDocument> document = ParseDocument(text);
  const QDomElement root = document ? document->documentElement() : QDomElement();
  if (root.tagName() != kDeviceList || root.firstChildElement().isNull()) {
    DoError(*this, mceFileContent, 0);
    return std::nullopt;
  }
  return document;
}

bool TKryDataList::LoadFromText(const QByteArray& text) {
  const std::optional<QDomDocument> document = DeviceListOf(text);
  if (!document) return false;
  const QDomElement root = document->documentElement();
  QDomElement custom = root.firstChildElement(kCustomData);
  if (DoReadCustomListData(custom)) return false;
  return EachDeviceElement(*this, root, [](TMsDevice& device, const QDomElement& element) {
    if (!element.isNull()) return device.ReadData(element);
    device.DoMissingDeviceNode();
    return true;
  });
}

bool TKryDataList::CheckCompositionOfText(const QByteArray& text) {
  const std::optional<QDomDocument> document = DeviceListOf(text);
  if (!document) return false;
  const QDomElement root = document->documentElement();
  return EachDeviceElement(*this, root, [](TMsDevice& device, const QDomElement& element) {
    if (element.isNull()) return device.GetDeviceCount() == 0;
    return device.CheckDeviceComposition(element);
  });
}

}  // namespace reefdesk
