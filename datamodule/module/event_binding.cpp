/*
 * Connects a handler to a component's event slot by the event's name. Each BindEvent overload
 * compares the name with the events of its component and hands the matching slot to Assign, which
 * checks the handler's type and copies it in. An unknown name gives false and changes nothing; a
 * handler of the wrong type throws before the slot is touched.
 */
#include "event_binding.h"

#include <stdexcept>
#include <string>

namespace reefdesk {

namespace {

// Event is deduced from the slot, so the slot's declared type is what the handler must hold
// exactly. TEventHandler must list each type once, or get_if does not compile.
template <typename Event>
bool Assign(Event& slot, std::string_view event, const TEventHandler& handler) {
  const Event* typed = std::get_if<Event>(&handler);
  if (typed == nullptr)
    throw std::logic_error("a handler of another type is bound to " + std::string(event));
  // Replaces whatever handler the slot held; binding twice keeps the last.
  slot = *typed;
  return true;
}

}  // namespace

bool BindEvent(TKryDataList& list, std::string_view event, const TEventHandler& handler) {
  if (event == "OnError") return Assign(list.OnError, event, handler);
  if (event == "OnWriteCustomListData") return Assign(list.OnWriteCustomListData, event, handler);
  if (event == "OnReadCustomListData") return Assign(list.OnReadCustomListData, event, handler);
  if (event == "OnWarningLoadFromFile") return Assign(list.OnWarningLoadFromFile, event, handler);
  return false;
}

bool BindEvent(TMsDevice& device, std::string_view event, const TEventHandler& handler) {
  if (event == "OnWriteCustomDeviceData")
    return Assign(device.OnWriteCustomDeviceData, event, handler);
  if (event == "OnReadCustomDeviceData")
    return Assign(device.OnReadCustomDeviceData, event, handler);
  if (event == "BeforeReadDeviceData") return Assign(device.BeforeReadDeviceData, event, handler);
  if (event == "OnReadDeviceDataError") return Assign(device.OnReadDeviceDataError, event, handler);
  if (event == "OnCheckDeviceComposition")
    return Assign(device.OnCheckDeviceComposition, event, handler);
  return false;
}

bool BindEvent(TMsBaseData& item, std::string_view event, const TEventHandler& handler) {
  if (event == "OnCustomUploadData") return Assign(item.OnCustomUploadData, event, handler);
  if (event == "OnCustomDownloadData") return Assign(item.OnCustomDownloadData, event, handler);
  if (event == "OnMissingFileData") return Assign(item.OnMissingFileData, event, handler);
  if (event == "OnLoadChangedDataProperties")
    return Assign(item.OnLoadChangedDataProperties, event, handler);
  return false;
}

// Swapping the two directions throws here, because their function types differ.
bool BindEvent(TCustomTransformation& transformation, std::string_view event,
               const TEventHandler& handler) {
  if (event == "OnConvertToUser") return Assign(transformation.OnConvertToUser, event, handler);
  if (event == "OnConvertToEcu") return Assign(transformation.OnConvertToEcu, event, handler);
  return false;
}

}  // namespace reefdesk
