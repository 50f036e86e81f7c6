// TMsDevice: one kind of unit on the bus (one model number) with every unit
// of that kind present: its instances. It owns the data items of the kind,
// finds its units, keeps one selected and makes it the bus library's current
// device before each exchange, reads all items, and forwards the errors and
// events of its items to the data list that owns it.
#pragma once

#include <krymsbus/krymsbus.h>

#include <QDomElement>
#include <QIODevice>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/component.h"
#include "datamodel/ms_types.h"
#include "device_command.h"

namespace reefdesk {

class TKryDataList;
class TKryMsConnection;
class TMsBaseData;

// One instance of a device: one unit on the bus, or one virtual unit made
// from a configuration file.
struct TDeviceDescriptor {
  int DeviceIndex = 0;   // index in the bus library's list; for virtual ones the instance
  bool Matched = false;  // received data from the configuration file being loaded
  int BufferLength = 0;  // command 9; 0 when the unit did not answer
  krymsbus::TDeviceProperties* Properties = nullptr;  // owned by the library (virtual: by us)
  // The boot loader's identity (command 30); zero for a unit running its application.
  std::uint8_t BootStatus = 0;
  std::uint16_t AppModel = 0;
  std::uint8_t BootByte3 = 0;
  std::uint8_t BootByte5 = 0;
  std::uint8_t HardwareKind = 0;
};

// One unpaired instance of a configuration load: either an instance of the
// file without a connected partner (FromFile) or a connected instance that
// received no data.
struct TLoadingDeviceError {
  int Id = 0;
  int Index = -1;
  bool FromFile = false;
  int Target = -1;  // set by the handler: the partner to pair with
  QDomElement Element;
  QDomElement CustomElement;
};
using TLoadingDeviceErrorList = std::vector<TLoadingDeviceError*>;

class TMsDevice : public TComponent {
 public:
  using TUpgradeProgress = std::function<bool(int, int)>;

  // Joins list, which then owns the device (see TKryDataList).
  explicit TMsDevice(std::string name = {}, TKryDataList* list = nullptr);
  ~TMsDevice() override;

  // ---- Properties -------------------------------------------------------
  int GetModel() const { return FModel; }
  void SetModel(int model);  // -1..65535; -1 accepts any model
  int GetClient() const { return FClient; }
  void SetClient(int deviceClass);  // -1..255; -1 accepts any class
  int GetGroup() const { return FGroup; }
  void SetGroup(int deviceClass);  // -1..255; a second accepted class
  bool StoreUserValue = true;
  bool GetAllowDataIncongrousWrite() const;
  void SetAllowDataIncongrousWrite(bool on);

  // ---- Configuration-file events (fired by the document reader) ---------
  std::function<void(TLoadingDeviceErrorList&, int, TEventOperation&)> OnReadDeviceDataError;
  std::function<void(TMsDevice&, int, QDomElement&)> OnWriteCustomDeviceData;
  std::function<void(TMsDevice&, int, QDomElement&)> OnReadCustomDeviceData;
  std::function<void(TMsDevice&, int, QDomElement&, TLoadOperation&)> BeforeReadDeviceData;
  std::function<void(TMsDevice&, QDomElement&, bool&)> OnCheckDeviceComposition;
  std::function<void(TMsDevice&)> OnMissingFileDevice;

  // ---- Tree -------------------------------------------------------------
  TKryDataList* GetDataCollection() const { return FDataCollection; }
  void SetDataCollection(TKryDataList* list);
  int AddData(TMsBaseData* item);
  int RemoveData(TMsBaseData* item);
  void SetDataIndex(TMsBaseData* item, int index);
  TMsBaseData* GetData(int index) const;
  int GetDataCount() const { return static_cast<int>(FDataItems.size()); }

  // ---- Instances --------------------------------------------------------
  bool Connect();
  bool FindDevices();
  bool ConnectNewDevice(int address);
  bool IsCompatibleDevice(const krymsbus::TDeviceProperties* properties) const;
  void CreateDeviceDescriptor(krymsbus::TDeviceProperties* properties);
  bool CreateVirtualDevices(int count);
  void Disconnect();
  void ClearDeviceList();
  void DeleteAllDevices();
  void DeleteSelectedDevice();
  void RealignDeviceIndex(int removedIndex);
  int GetDeviceCount() const { return static_cast<int>(FDescriptors.size()); }
  krymsbus::TDeviceProperties* GetDeviceInstance(int index) const;
  TDeviceDescriptor* GetDeviceDescriptor(int index) const;
  TDeviceDescriptor* GetCurrentDeviceDescriptor() const;
  int GetBufferLength() const;
  bool RefreshConnectionObject();
  TKryMsConnection* GetConnection() const { return FConnection; }

  // ---- Selection --------------------------------------------------------
  int GetSelectedDevice() const { return FSelected; }
  void SetSelectedDevice(int index);
  void UpdateSelectedDevice();
  int GetSelectedAddress() const;
  void SetSelectedAddress(int address);
  bool SelectIfValidAddress(int address);
  bool ChangeDeviceAddress(int address);

  // ---- Reading and sizes ------------------------------------------------
  bool InitData();
  bool LoadAllDeviceData();
  bool LoadAllCurrentDeviceData();
  int GetDimension(int instance) const;
  int GetTotalDimension() const;

  // ---- Configuration document -------------------------------------------
  // Writes Name, Model and mu into the Device element and appends every
  // instance (leaving the last one selected) or only the selected one.
  bool WriteData(QDomElement node, bool allInstances);
  // Appends the selected instance's IstanzaDispositivo element.
  bool WriteInstanceData(QDomElement node);
  // Loads the device's instances from its Device element, pairing them with
  // the connected units by DeviceId and asking OnReadDeviceDataError where
  // they do not pair; without bus connection makes virtual instances.
  bool ReadData(QDomElement node);
  // Reads one IstanzaDispositivo element into the instance at index.
  bool LoadInstanceData(int instance, QDomElement node);
  // Reads the childIndex-th instance element into the selected instance,
  // without pairing.
  bool ReadCurrentDeviceData(QDomElement node, int childIndex);
  // Whether the Device element's instances fit the connected units.
  bool CheckDeviceComposition(QDomElement node);
  // A document of this device alone, with the root element Device; nothing
  // is written when the document cannot be made.
  bool SaveToStream(QIODevice* stream, bool allInstances);
  // That document as a configuration file; an existing file is replaced only
  // when the new one is complete.
  bool SaveToFile(const std::string& fileName, bool allInstances);

  void DoWriteInstanceCustomData(QDomElement node);
  void DoReadInstanceCustomData(QDomElement node);
  TLoadOperation DoBeforeReadFromFile(QDomElement node);
  void DoReadDeviceData(TLoadingDeviceErrorList& entries, int count, TEventOperation& operation);
  void DoMissingDeviceNode();

  // ---- Commands and firmware --------------------------------------------
  bool SendCommand(unsigned char command, unsigned char* buffer, int* length, int capacity);
  // A command of the catalogue to the selected instance: its reply data, or
  // none when it failed.
  std::optional<std::vector<std::uint8_t>> SendCommand(const commands::CommandRequest& request);
  bool SendNMTCommand(int command);
  // The download result, 0 for success; kUpgradeNotConnected without connection.
  int UpgradeFirmware(krymsbus::TStream* image, bool resync, const TUpgradeProgress& progress);
  int UpgradeFirmware(const std::string& fileNameOrText, bool resync,
                      const TUpgradeProgress& progress);

  // ---- State shared with the data items and the document reader --------
  bool GetDataRead() const { return FDataRead; }
  void SetDataRead(bool read) { FDataRead = read; }
  bool GetVirtual() const { return FVirtual; }
  bool GetLoadingFromFile() const { return FLoadingFromFile; }
  void SetLoadingFromFile(bool loading) { FLoadingFromFile = loading; }

  // ---- Event forwarding to the list -------------------------------------
  void DoError(TComponent* sender, TMsComponentErrorCode code, int busError);
  bool DoBeforeSetData(TMsBaseData& item);
  void DoSetData(TMsBaseData& item);
  void DoRefresh(TComponent* sender, TRefreshOperation operation, int param1, int param2);
  void DoWarningForcedDataLoad(TMsBaseData& item);

 protected:
  void Notification(TComponent* removed) override;

 private:
  TKryDataList& RequireList();
  // Makes a descriptor for the library's current unit and a record in every item.
  void TakeOverCurrentUnit(krymsbus::TDeviceProperties* properties);
  bool PrepareTakeover();
  bool SelectByAddress(int address);
  void ForgetInstance(int index);
  int AbortMode() const;
  void SetAbortMode(int mode);
  // The list has a connection whose bus is connected.
  bool BusConnectedForLoad();
  // The unpaired instances of a read, until none is left or the handler
  // ends the read; the result is that of ReadData.
  bool PairUnmatchedInstances(QDomElement node,
                              std::vector<std::unique_ptr<TLoadingDeviceError>>& entries);
  int FindInstanceById(int deviceId) const;

  int FModel = 0;
  int FClient = -1;
  int FGroup = -1;
  TKryDataList* FDataCollection = nullptr;
  std::vector<TMsBaseData*> FDataItems;  // owned
  std::vector<std::unique_ptr<TDeviceDescriptor>> FDescriptors;
  std::vector<std::unique_ptr<krymsbus::TDeviceProperties>> FVirtualProperties;
  int FSelected = 0;
  TKryMsConnection* FConnection = nullptr;
  bool FDataRead = false;
  bool FVirtual = false;
  bool FLoadingFromFile = false;
};

}  // namespace reefdesk
