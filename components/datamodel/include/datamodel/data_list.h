// TKryDataList: the root of the data model, an ordered list of devices bound
// to one bus connection, and the single path by which every device and data
// item reports an error.
#pragma once

#include <QDomElement>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/component.h"
#include "datamodel/ms_types.h"

namespace reefdesk {

class TKryMsConnection;
class TMsBaseData;
class TMsDevice;

// Raised by the data model when an error has nowhere to go.
class EKryDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TKryDataList : public TComponent {
 public:
  using TErrorEvent =
      std::function<void(TComponent&, TMsComponentErrorCode, int busError, TAbortMode&)>;
  using TRefreshEvent = std::function<void(TComponent&, TRefreshOperation, int, int)>;

  explicit TKryDataList(std::string name = {});
  // Destroys every device, from the last to the first.
  ~TKryDataList() override;

  TKryMsConnection* GetConnection() const { return FConnection; }
  void SetConnection(TKryMsConnection* connection);

  // ---- Events -----------------------------------------------------------
  std::function<void(TKryDataList&)> OnChange;
  TErrorEvent OnError;
  std::function<void(TMsBaseData&, bool& abort)> BeforeSetData;
  std::function<void(TMsBaseData&)> OnSetData;
  TRefreshEvent OnRefresh;
  std::function<void(TComponent&, QDomElement&)> OnWriteCustomListData;
  std::function<void(TComponent&, QDomElement&, bool& abort)> OnReadCustomListData;
  std::function<void(TMsBaseData&)> OnWarningLoadFromFile;

  // While false the list reports no error at all.
  bool ErrorsEnabled = true;

  // ---- Devices ----------------------------------------------------------
  void AddDevice(TMsDevice* device);
  void RemoveDevice(TMsDevice* device);
  TMsDevice* GetDevice(int index) const;
  int GetDeviceCount() const { return static_cast<int>(FDevices.size()); }
  void SetDeviceIndex(TMsDevice* device, int index);

  // ---- Events and errors ------------------------------------------------
  void Change();
  // The error path: nothing while ErrorsEnabled is false; else the OnError
  // handler; else ErrorsEnabled goes false and EKryDataError is raised.
  void DoError(TComponent& sender, TMsComponentErrorCode code, int busError);
  void DoRefresh(TComponent& sender, TRefreshOperation operation, int param1, int param2);
  bool DoBeforeSetData(TMsBaseData& item);
  void DoSetData(TMsBaseData& item);
  void DoWarningForcedDataLoad(TMsBaseData& item);
  void DoWriteCustomListData(QDomElement& node);
  bool DoReadCustomListData(QDomElement& node);  // the handler's Abort

  // The var AbortMode handed to every OnError call.
  TAbortMode GetAbortMode() const { return FAbortMode; }
  void SetAbortMode(TAbortMode mode) { FAbortMode = mode; }

  // ---- File state -------------------------------------------------------
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& name) { FFileName = name; }
  void SetNeverSaved(bool never);
  bool GetNeverSaved() const { return FFileName.empty(); }

  // ---- Units ------------------------------------------------------------
  bool IsDeviceAddressConnected(int address) const;
  // The bus library removed the unit at that index from its list.
  void NotifyDeviceDestruction(int busListIndex);
  void DisconnectAllDevices();

 protected:
  void Notification(TComponent* removed) override;

 private:
  friend class TMsDevice;
  // Called by a device joining or leaving through its own setter.
  void Attach(TMsDevice* device);
  void Detach(TMsDevice* device);

  TKryMsConnection* FConnection = nullptr;
  std::vector<TMsDevice*> FDevices;  // owned
  TAbortMode FAbortMode = 0;
  std::string FFileName;
};

// The text of the exception the list raises for an error nobody handles.
std::string ComponentErrorText(const std::string& name, int code, int busError);

}  // namespace reefdesk
