// Binding the data module's handlers to the events of its components by the
// names the data dictionary gives: each handler is stored as the event type
// it serves, and each event takes the handler of its own type.
#pragma once

#include <QDomElement>
#include <functional>
#include <string_view>
#include <variant>

#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"

namespace reefdesk {

using TEventHandler = std::variant<
    // TKryDataList: OnError, OnWriteCustomListData, OnReadCustomListData;
    // OnWarningLoadFromFile and TMsBaseData::OnMissingFileData.
    TKryDataList::TErrorEvent, std::function<void(TComponent&, QDomElement&)>,
    std::function<void(TComponent&, QDomElement&, bool&)>, std::function<void(TMsBaseData&)>,
    // TMsDevice: OnWriteCustomDeviceData and OnReadCustomDeviceData,
    // BeforeReadDeviceData, OnReadDeviceDataError, OnCheckDeviceComposition.
    std::function<void(TMsDevice&, int, QDomElement&)>,
    std::function<void(TMsDevice&, int, QDomElement&, TLoadOperation&)>,
    std::function<void(TLoadingDeviceErrorList&, int, TEventOperation&)>,
    std::function<void(TMsDevice&, QDomElement&, bool&)>,
    // TMsBaseData: OnCustomUploadData and OnCustomDownloadData;
    // OnLoadChangedDataProperties.
    TMsBaseData::TTransferEvent, std::function<void(TMsBaseData&, QDomElement&, TLoadOperation&)>,
    // TCustomTransformation: OnConvertToUser, OnConvertToEcu.
    std::function<void(TCustomTransformation&, int, double&)>,
    std::function<void(TCustomTransformation&, double, int&)>>;

// Each sets the named event of the component to the handler. False when the
// component has no event of that name; std::logic_error when the handler is
// not of the event's type (a mistake in the handler table).
bool BindEvent(TKryDataList& list, std::string_view event, const TEventHandler& handler);
bool BindEvent(TMsDevice& device, std::string_view event, const TEventHandler& handler);
bool BindEvent(TMsBaseData& item, std::string_view event, const TEventHandler& handler);
bool BindEvent(TCustomTransformation& transformation, std::string_view event,
               const TEventHandler& handler);

}  // namespace reefdesk
