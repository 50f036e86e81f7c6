// TKryDataList: the root of the data model, an ordered list of devices bound
// to one bus connection, and the single path by which every device and data
// item reports an error.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/component.h"
#include "components/configfile/configuration_chain.h"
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

  // ---- Configuration document and file ---------------------------------
  // Writes the document of the whole system; nothing is written when a
  // device cannot be written.
  bool SaveToStream(QIODevice* stream);
  // Reads a document into the connected units.
  bool LoadFromStream(QIODevice* stream);
  // Whether the document's instances fit the connected system.
  bool CheckSystemComposition(QIODevice* stream);
  // Saves the system as a configuration file (an empty name: the remembered
  // one). The old file is replaced only when the new one is complete.
  bool SaveToFile(const std::string& fileName);
  // Loads a configuration file into the connected units (error 13 when the
  // file cannot be read as a configuration file).
  bool LoadFromFile(const std::string& fileName);
  // Opens the file as LoadFromFile does and checks its composition.
  bool CheckSystemComposition(const std::string& fileName);
  // How the file itself fared in the last of the three file operations.
  ConfigurationStatus GetFileStatus() const { return FFileStatus; }
  KryCrypt::Result GetFileCipherResult() const { return FFileCipherResult; }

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
  bool LoadFromText(const QByteArray& text);
  bool CheckCompositionOfText(const QByteArray& text);
  // The document when its root is a DeviceList with children; else error 14
  // and none.
  std::optional<QDomDocument> DeviceListOf(const QByteArray& text);
  // The configuration text of a file, or none after error 13.
  std::optional<QByteArray> ReadFileText(const std::string& fileName);

  TKryMsConnection* FConnection = nullptr;
  std::vector<TMsDevice*> FDevices;  // owned
  TAbortMode FAbortMode = 0;
  std::string FFileName;
  ConfigurationStatus FFileStatus = ConfigurationStatus::Ok;
  KryCrypt::Result FFileCipherResult = KryCrypt::Result::Ok;
};

// The text of the exception the list raises for an error nobody handles.
std::string ComponentErrorText(const std::string& name, int code, int busError);

}  // namespace reefdesk
