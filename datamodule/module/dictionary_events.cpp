// The events of the list, the devices, the data items and the custom
// transformations, bound to the data module's handlers by the names the
// dictionary gives. A name the data module has no handler for stays unbound
// and is listed by UnboundEventHandlers.
#include <algorithm>

#include "hydro_data_module.h"

namespace reefdesk {

// Builds a new map on each call. The keys view string literals, so they outlive the map. Each
// value is a closure that captures this as a plain pointer and calls the member function; the
// class is not copyable, so the pointer stays right for as long as the module lives, but a closure
// must not be called after that.
std::map<std::string_view, TEventHandler> THydroDataModule::EventHandlers() {
  using ToUser = std::function<void(TCustomTransformation&, int, double&)>;
  using ToEcu = std::function<void(TCustomTransformation&, double, int&)>;
  // The adapters take a pointer to a member function and wrap it in the std::function type of the
  // event. Naming that type decides which alternative of TEventHandler is active, and Assign later
  // accepts only an exact match.
  const auto toUser = [this](auto handler) -> TEventHandler {
    // The member pointer is captured by value because the closure outlives this call. The result
    // goes back through the converted reference, not as a return value.
    return ToUser([this, handler](TCustomTransformation& sender, int ecu, double& converted) {
      (this->*handler)(sender, ecu, converted);
    });
  };
  // The opposite direction to toUser: a double comes in and an int goes out. The two types differ,
  // so a row that used the wrong adapter would not compile.
  const auto toEcu = [this](auto handler) -> TEventHandler {
    return ToEcu([this, handler](TCustomTransformation& sender, double user, int& converted) {
      (this->*handler)(sender, user, converted);
    });
  };
  // Upload and download events share this one type, so the type check cannot notice if the two
  // names are exchanged; only the key and the dictionary's event name keep them apart.
  const auto transfer = [this](auto handler) -> TEventHandler {
    return TMsBaseData::TTransferEvent(
        [this, handler](TMsBaseData& sender, TLoadOperation& operation) {
          (this->*handler)(sender, operation);
        });
  };
  using CustomData = std::function<void(TMsDevice&, int, QDomElement&)>;
  // Serves both the write and the read handlers of a device's custom node. They differ only in
  // whether they fill the node or read it, and the type does not show which.
  const auto customData = [this](auto handler) -> TEventHandler {
    return CustomData([this, handler](TMsDevice& sender, int selected, QDomElement& node) {
      (this->*handler)(sender, selected, node);
    });
  };
  using BeforeRead = std::function<void(TMsDevice&, int, QDomElement&, TLoadOperation&)>;
  using ReadError = std::function<void(TLoadingDeviceErrorList&, int, TEventOperation&)>;
  // The first argument is the list of errors, where the other device events pass the device
  // itself. The handler gives its decision through the answer reference.
  const auto readError = [this](auto handler) -> TEventHandler {
    return ReadError(
        [this, handler](TLoadingDeviceErrorList& entries, int count, TEventOperation& answer) {
          (this->*handler)(entries, count, answer);
        });
  };
  using Composition = std::function<void(TMsDevice&, QDomElement&, bool&)>;
  // The verdict travels back through same, so the wrapper must pass the caller's variable on by
  // reference.
  const auto composition = [this](auto handler) -> TEventHandler {
    return Composition([this, handler](TMsDevice& sender, QDomElement& node, bool& same) {
      (this->*handler)(sender, node, same);
    });
  };
  // Fits any event that takes just an item. The list's OnWarningLoadFromFile has that signature
  // too, which is why KryDataListWarningLoadFromFile goes through here although it is not about
  // missing data.
  const auto missing = [this](auto handler) -> TEventHandler {
    return std::function<void(TMsBaseData&)>(
        [this, handler](TMsBaseData& sender) { (this->*handler)(sender); });
  };
  // Passes three arguments where missing passes one: the node with the stored data and the load
  // operation come along by reference, so the handler can act on both.
  const auto changedLayout = [this](auto handler) -> TEventHandler {
    return std::function<void(TMsBaseData&, QDomElement&, TLoadOperation&)>(
        [this, handler](TMsBaseData& sender, QDomElement& data, TLoadOperation& operation) {
          (this->*handler)(sender, data, operation);
        });
  };
  using M = THydroDataModule;
  // To add a handler, add a row whose key matches the dictionary's handler name character for
  // character, case included. A misspelt key still compiles and shows up only as an unbound name;
  // a repeated key is dropped silently by the map.
  return {
      {"KryDataListError",
       TKryDataList::TErrorEvent([this](TComponent& sender, TMsComponentErrorCode error,
                                        int busError, TAbortMode& abortMode) {
         KryDataListError(sender, error, busError, abortMode);
       })},
      {"KryDataListWriteCustomListData", std::function<void(TComponent&, QDomElement&)>(
                                             [this](TComponent& sender, QDomElement& node) {
                                               KryDataListWriteCustomListData(sender, node);
                                             })},
      {"KryDataListReadCustomListData",
       std::function<void(TComponent&, QDomElement&, bool&)>(
           [this](TComponent& sender, QDomElement& node, bool& abort) {
             // abort is the caller's own variable; the handler's change to it must reach the list,
             // so no copy may come between.
             KryDataListReadCustomListData(sender, node, abort);
           })},
      {"KryDataListWarningLoadFromFile", missing(&M::KryDataListWarningLoadFromFile)},
      {"MasterWriteCustomDeviceData", customData(&M::MasterWriteCustomDeviceData)},
      {"MasterReadCustomDeviceData", customData(&M::MasterReadCustomDeviceData)},
      {"CiabattaWriteCustomDeviceData", customData(&M::CiabattaWriteCustomDeviceData)},
      {"CiabattaReadCustomDeviceData", customData(&M::CiabattaReadCustomDeviceData)},
      {"SensoreWriteCustomDeviceData", customData(&M::SensoreWriteCustomDeviceData)},
      {"PompaWriteCustomDeviceData", customData(&M::PompaWriteCustomDeviceData)},
      {"PompaReadCustomDeviceData", customData(&M::PompaReadCustomDeviceData)},
      {"ModuloSMSWriteCustomDeviceData", customData(&M::ModuloSMSWriteCustomDeviceData)},
      {"DimmerLuceWriteCustomDeviceData", customData(&M::DimmerLuceWriteCustomDeviceData)},
      {"DimmerLuceReadCustomDeviceData", customData(&M::DimmerLuceReadCustomDeviceData)},
      {"ModuloEthernetWriteCustomDeviceData", customData(&M::ModuloEthernetWriteCustomDeviceData)},
      {"ModuloEthernetReadCustomDeviceData", customData(&M::ModuloEthernetReadCustomDeviceData)},
      {"DimmerPompeWriteCustomDeviceData", customData(&M::DimmerPompeWriteCustomDeviceData)},
      {"DimmerPompeReadCustomDeviceData", customData(&M::DimmerPompeReadCustomDeviceData)},
      {"CiabattaBeforeReadDeviceData",
       BeforeRead(
           [this](TMsDevice& sender, int selected, QDomElement& node, TLoadOperation& operation) {
             CiabattaBeforeReadDeviceData(sender, selected, node, operation);
           })},
      {"CiabattaReadDeviceDataError", readError(&M::CiabattaReadDeviceDataError)},
      {"SensoreReadDeviceDataError", readError(&M::SensoreReadDeviceDataError)},
      {"PompaReadDeviceDataError", readError(&M::PompaReadDeviceDataError)},
      {"ModuloSMSReadDeviceDataError", readError(&M::ModuloSMSReadDeviceDataError)},
      {"DimmerLuceReadDeviceDataError", readError(&M::DimmerLuceReadDeviceDataError)},
      {"ModuloEthernetReadDeviceDataError", readError(&M::ModuloEthernetReadDeviceDataError)},
      {"DimmerPompeReadDeviceDataError", readError(&M::DimmerPompeReadDeviceDataError)},
      {"CiabattaCheckDeviceComposition", composition(&M::CiabattaCheckDeviceComposition)},
      {"SensoreCheckDeviceComposition", composition(&M::SensoreCheckDeviceComposition)},
      {"DefinizioneCiabatteCustomUploadData",
       transfer(&THydroDataModule::DefinizioneCiabatteCustomUploadData)},
      {"DefinizioneCiabatteCustomDownloadData",
       transfer(&THydroDataModule::DefinizioneCiabatteCustomDownloadData)},
      {"ProgrammiPompeCustomDownloadData",
       transfer(&THydroDataModule::ProgrammiPompeCustomDownloadData)},
      {"ProgrammiUsciteCustomDownloadData",
       transfer(&THydroDataModule::ProgrammiUsciteCustomDownloadData)},
      {"RelazioniProgrammiComplessiCustomUploadData",
       transfer(&THydroDataModule::RelazioniProgrammiComplessiCustomUploadData)},
      {"RelazioniProgrammiComplessiCustomDownloadData",
       transfer(&THydroDataModule::RelazioniProgrammiComplessiCustomDownloadData)},
      {"TempoValiditaXYCustomDownloadData",
       transfer(&THydroDataModule::TempoValiditaXYCustomDownloadData)},
      {"TempoProgrammiComplessiMissingFileData",
       missing(&THydroDataModule::TempoProgrammiComplessiMissingFileData)},
      {"RelazioniProgrammiComplessiMissingFileData",
       missing(&THydroDataModule::RelazioniProgrammiComplessiMissingFileData)},
      {"UsciteProgrammiComplessiMissingFileData",
       missing(&THydroDataModule::UsciteProgrammiComplessiMissingFileData)},
      {"PompeProgrammiComplessiMissingFileData",
       missing(&THydroDataModule::PompeProgrammiComplessiMissingFileData)},
      {"UsciteManualeLoadChangedDataProperties",
       changedLayout(&THydroDataModule::UsciteManualeLoadChangedDataProperties)},
      {"RelazioniProgrammiComplessiLoadChangedDataProperties",
       changedLayout(&THydroDataModule::RelazioniProgrammiComplessiLoadChangedDataProperties)},
      {"TransformationDensitySemiOldConvertToUser",
       toUser(&THydroDataModule::TransformationDensitySemiOldConvertToUser)},
      {"TransformationDensitySemiOldConvertToEcu",
       toEcu(&THydroDataModule::TransformationDensitySemiOldConvertToEcu)},
      {"TransformationPsuConvertToUser", toUser(&THydroDataModule::TransformationPsuConvertToUser)},
      {"TransformationPsuConvertToEcu", toEcu(&THydroDataModule::TransformationPsuConvertToEcu)},
      {"TransformationRedoxConvertToUser",
       toUser(&THydroDataModule::TransformationRedoxConvertToUser)},
      {"TransformationRedoxConvertToEcu",
       toEcu(&THydroDataModule::TransformationRedoxConvertToEcu)},
  };
}

// Needs the list, FDevices, FItems and FTransformations filled beforehand, since it dereferences
// them without a check. A type mismatch raised in BindEvent passes through and leaves the later
// events unbound.
void THydroDataModule::BindDictionaryEvents() {
  using namespace dictionary;
  // One map serves the whole pass. It can go at the end because each event receives its own copy
  // of the handler.
  const std::map<std::string_view, TEventHandler> handlers = EventHandlers();
  // The component's static type selects the BindEvent overload at compile time, so one lambda
  // serves the list, devices, items and transformations.
  const auto bind = [&](auto& component, std::string_view event, std::string_view handlerName) {
    const auto found = handlers.find(handlerName);
    // Two cases fall through to the unbound list: the map lacks the handler, or the component
    // lacks the event. A known handler named for an unknown event is therefore listed as well.
    if (found != handlers.end() && BindEvent(component, event, found->second)) return;
    const std::string name(handlerName);
    // Appends a name only at its first occurrence: failures for A, B, A leave A, B.
    if (std::find(FUnboundHandlers.begin(), FUnboundHandlers.end(), name) == FUnboundHandlers.end())
      FUnboundHandlers.push_back(name);
  };
  // The order of these loops, list, devices, items, then transformations, is also the order of the
  // names in FUnboundHandlers.
  for (const ListEventBinding& binding : kListEvents)
    bind(*KryDataList, binding.Event, binding.Handler);
  for (const DeviceEventBinding& binding : kDeviceEvents)
    bind(*Device(binding.Device), binding.Event, binding.Handler);
  for (const ItemEventBinding& binding : kItemEvents)
    bind(*Item(binding.Item), binding.Event, binding.Handler);
  // The index runs over the table and FTransformations together, so both must have the same order
  // and length.
  for (std::size_t i = 0; i < std::size(kTransformations); ++i) {
    const TransformationEntry& entry = kTransformations[i];
    // Skipping the other kinds also guards the cast below, which is unchecked and valid only for a
    // TCustomTransformation.
    if (entry.Kind != TransformationKind::Custom) continue;
    auto& custom = static_cast<TCustomTransformation&>(*FTransformations[i]);
    // A transformation row has one field per direction instead of an event name, so the event
    // names are written out here.
    bind(custom, "OnConvertToUser", entry.OnConvertToUser);
    bind(custom, "OnConvertToEcu", entry.OnConvertToEcu);
  }
}

}  // namespace reefdesk
