// The instances of a configuration load that did not pair by DeviceId: the
// handler of OnReadDeviceDataError chooses partners (Target) until every
// entry is paired, dropped or accepted unpaired, or the load is aborted.
#include "datamodel/device.h"
#include "document_support.h"

namespace reefdesk {

using namespace document;

namespace {

using TEntries = std::vector<std::unique_ptr<TLoadingDeviceError>>;

QDomElement ChildWithId(const QDomElement& device, int id) {
  for (const QDomElement& child : ElementChildren(device)) {
    if (IntegerAttribute(child, kId) == id) return child;
  }
  return {};
}

void RemoveMarked(TEntries& entries, const std::vector<bool>& removed) {
  TEntries kept;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!removed[i]) kept.push_back(std::move(entries[i]));
  }
  entries = std::move(kept);
}

}  // namespace

void TMsDevice::DoReadDeviceData(TLoadingDeviceErrorList& entries, int count,
                                 TEventOperation& operation) {
  if (OnReadDeviceDataError) OnReadDeviceDataError(entries, count, operation);
}

bool TMsDevice::PairUnmatchedInstances(QDomElement node, TEntries& entries) {
  while (!entries.empty()) {
    TLoadingDeviceErrorList view;
    for (const auto& entry : entries) view.push_back(entry.get());
    TEventOperation operation = eoAbortLoad;
    DoReadDeviceData(view, static_cast<int>(view.size()), operation);
    if (operation == eoAbortLoad) return false;
    if (operation == eoAcceptAsTheyAre) return true;
    if (operation == eoDropChosenPairsAndAsk) {
      std::erase_if(entries, [](const auto& entry) { return entry->Target >= 0; });
      continue;
    }
    // Walked from the last entry to the first; a pair loaded also removes
    // the entries its partner stands for.
    std::vector<bool> removed(entries.size(), false);
    for (std::size_t i = entries.size(); i-- > 0;) {
      const TLoadingDeviceError& entry = *entries[i];
      if (removed[i] || entry.Target < 0) continue;
      int instance = -1;
      QDomElement element;
      if (entry.FromFile) {
        instance = FindInstanceById(entry.Target);
        element = entry.Element;
      } else {
        element = ChildWithId(node, entry.Target);
        if (!element.isNull()) instance = entry.Index;
      }
      if (instance < 0) continue;
      if (!LoadInstanceData(instance, element)) return false;
      removed[i] = true;
      const int partnerId = entry.FromFile ? GetDeviceInstance(instance)->DeviceId : entry.Target;
      for (std::size_t j = 0; j < entries.size(); ++j) {
        if (entries[j]->FromFile != entry.FromFile && entries[j]->Id == partnerId) {
          removed[j] = true;
        }
      }
    }
    RemoveMarked(entries, removed);
  }
  FDataRead = true;
  return true;
}

}  // namespace reefdesk
