// The program's only door to the bus library: keeps the serial settings,
// loads the library from the program's folder, checks its version, creates
// the bus object, pushes the settings into it and forwards every operation
// with its guards. It shows nothing itself: the "not found or out of date"
// message goes to the handler the owner sets.
#pragma once

#include <krymsbus/krymsbus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "components/component.h"
#include "connection/bus_library_loader.h"
#include "device_command.h"

namespace reefdesk {

enum TProtocolType : int { ptKryMultiSlave = 0, ptKrySerial = 1, ptCanOpen = 2 };
enum THostType : int { htLocal = 0, htServer = 1, htClient = 2 };

// UpgradeFirmware's result when the connection refuses the download (bus
// disabled, not connected, other protocol): the library's own code for "no
// current device or not connected", so that it is never mistaken for success.
inline constexpr int kUpgradeNotConnected = 1;

class TKryMsConnection : public TComponent {
 public:
  // (text, caption) of a message for the user.
  using TMessageHandler = std::function<void(const std::string&, const std::string&)>;
  // (kind, count) of a firmware download's progress; false aborts it.
  using TUpgradeProgress = std::function<bool(int, int)>;

  static constexpr const char* kMultiSlaveLibrary = "libKryMsBus.so";
  static constexpr const char* kSerialLibrary = "libSerKryDL.so";
  static constexpr const char* kLibraryMessage = "Communication dll not found or out of date!";
  static constexpr const char* kLibraryMessageCaption = "Connection";

  explicit TKryMsConnection(std::string name = {},
                            std::unique_ptr<TBusLibraryLoader> loader = MakeDlopenLoader());
  ~TKryMsConnection() override;

  // Where the library is looked for; the program's folder unless set.
  void SetLibraryDirectory(const std::string& directory) { FLibraryDirectory = directory; }
  const std::string& GetLibraryDirectory() const { return FLibraryDirectory; }
  void SetMessageHandler(TMessageHandler handler) { FMessageHandler = std::move(handler); }

  // Settings (see each setter for its rule; "pushed" settings also reach a
  // loaded bus object).
  bool AutoLoadLibrary = true;
  const std::string& GetDllName() const { return FDllName; }
  void SetDllName(const std::string& name);  // ignored while loaded
  int GetBaudRate() const { return FBaudRate; }
  void SetBaudRate(int rate);  // 110..115000
  int GetBootBaudRate() const { return FBootBaudRate; }
  void SetBootBaudRate(int rate);  // 110..115000
  int GetPort() const { return FPort; }
  void SetPort(int port);  // 1..100, then read back from the object
  int GetAnswerTimeout() const { return FAnswerTimeout; }
  void SetAnswerTimeout(int ms);
  int GetAnswerEnumerationTimeout() const { return FAnswerEnumerationTimeout; }
  void SetAnswerEnumerationTimeout(int ms);
  int GetConnectionTimeout() const { return FConnectionTimeout; }
  void SetConnectionTimeout(int ms);
  int GetMaxAddress() const { return FMaxAddress; }
  void SetMaxAddress(int address);  // 0..238, multi-slave only
  int GetMinAddress() const { return FMinAddress; }
  void SetMinAddress(int address);  // 0..238, multi-slave only
  bool GetEcho() const { return FEcho; }
  void SetEcho(bool on);
  bool GetBootEcho() const { return FBootEcho; }
  void SetBootEcho(bool on);
  int GetBootTime() const { return FBootTime; }
  void SetBootTime(int ms);
  TProtocolType GetProtocol() const { return FProtocol; }
  void SetProtocol(TProtocolType protocol);
  THostType GetHostType() const { return FHostType; }
  void SetHostType(THostType type);  // only while the bus is not connected
  int GetMaxPort() const { return FMaxPort; }
  void SetMaxPort(int maxPort);  // kept as the object reports it back
  bool AutoInsertEchoOnBoot = false;

  // While false every operation that causes bus traffic is refused.
  bool BusEnabled = true;

  // The bus object; none unless the protocol is multi-slave.
  krymsbus::TKryMSBus* MsBusComObject() const;
  bool IsLoaded() const { return FLoaded; }

  bool LoadDll();
  void UnloadDll();
  int GetDllVersion(krymsbus::TFileVersionData* version);
  bool ControllaVersioneDll();
  bool Online();

  // Forwarding operations. The requester is the component asking; the data
  // operations return true when the library moved byteCount bytes.
  bool ConnectToBus();
  // Why the last ConnectToBus could not open the port, when the system said
  // why: the device path and the system's error number (errno).
  struct TPortOpenFailure {
    std::string Path;
    int SystemError;
  };
  const std::optional<TPortOpenFailure>& PortOpenFailure() const { return FPortOpenFailure; }
  void DisconnectFromBus();
  bool FindPort();
  bool GetBusConnected();
  bool SendCommand(TComponent* requester, unsigned char command, unsigned char* buffer, int* length,
                   int capacity);
  // A command of the catalogue: the reply data on success, none on failure
  // (the library keeps the error code).
  std::optional<std::vector<std::uint8_t>> SendCommand(TComponent* requester,
                                                       const commands::CommandRequest& request);
  bool SendNMTCommand(TComponent* requester, int command);
  bool GetData(TComponent* requester, unsigned code, unsigned char* buffer, int byteCount,
               int selector);
  bool SetData(TComponent* requester, unsigned code, const unsigned char* data, int byteCount,
               int selector);
  bool GetVector(TComponent* requester, unsigned code, unsigned char* buffer, int byteCount,
                 int first, int count);
  bool SetVector(TComponent* requester, unsigned code, const unsigned char* data, int byteCount,
                 int first, int count);
  bool GetVectorElement(TComponent* requester, unsigned code, unsigned char* buffer, int byteCount,
                        int index, int selector);
  bool SetVectorElement(TComponent* requester, unsigned code, const unsigned char* data,
                        int byteCount, int index, int selector);
  bool GetMatrixElement(TComponent* requester, unsigned code, unsigned char* buffer, int byteCount,
                        int row, int column, int selector);
  bool SetMatrixElement(TComponent* requester, unsigned code, const unsigned char* data,
                        int byteCount, int row, int column, int selector);
  bool GetMatrixRow(TComponent* requester, unsigned code, unsigned char* buffer, int byteCount,
                    int row);
  bool SetMatrixRow(TComponent* requester, unsigned code, const unsigned char* data, int byteCount,
                    int row);
  bool ReadByAddress(TComponent* requester, int address, unsigned char* buffer, int byteCount,
                     int memoryType);
  bool WriteByAddress(TComponent* requester, int address, const unsigned char* data, int byteCount,
                      int memoryType);
  bool ResyncCurrentDevice();
  bool StoreChanges();
  bool ReconnectMasterDevice();
  bool DeleteCurrentDevice();
  bool EnumerateDevice(int address);
  bool Break();
  int GetLastError();  // 0 when not connected
  int GetDeviceCount();
  int GetCurrentDeviceIndex();  // -1 when not connected
  bool SetCurrentDeviceIndex(int index);
  krymsbus::TDeviceProperties* GetCurrentDevice();
  bool SetCurrentDevice(krymsbus::TDeviceProperties* device);
  bool GetBroadCastMode();
  void SetBroadCastMode(bool on);
  bool ChangeEchoMode(bool on);
  bool ChangeBaudRate(int rate);
  // The download result, 0 for success; kUpgradeNotConnected when refused.
  int UpgradeFirmware(const std::string& fileNameOrText, bool resync,
                      const TUpgradeProgress& progress);
  int UpgradeFirmware(krymsbus::TStream* image, bool resync, const TUpgradeProgress& progress);
  void RegisterCallBack(TUpgradeProgress progress);

  // How long SendNMTCommand waits after the reset; tests shorten it.
  void SetResetWait(std::function<void()> wait) { FResetWait = std::move(wait); }

 private:
  bool Multislave() const { return FProtocol == ptKryMultiSlave; }
  bool ObjectPresent() const { return FLoaded && FBus != nullptr; }
  // Loaded, object present and the object reports the bus connected.
  bool Connected();
  bool TrafficAllowed() { return BusEnabled && Multislave() && Connected(); }
  krymsbus::TKryMSBus* PushTarget() const;
  void ReportLibraryMissing();
  void ForgetLibrary();
  static bool Progress(void* user, int kind, int count);

  std::unique_ptr<TBusLibraryLoader> FLoader;
  std::string FLibraryDirectory;
  TMessageHandler FMessageHandler;
  std::function<void()> FResetWait;
  TUpgradeProgress FRegisteredProgress;
  std::optional<TPortOpenFailure> FPortOpenFailure;

  std::string FDllName = kMultiSlaveLibrary;
  int FBaudRate = 9600;
  int FBootBaudRate = 9600;
  int FPort = 1;
  int FAnswerTimeout = 500;
  int FAnswerEnumerationTimeout = 50;
  int FConnectionTimeout = 5000;
  int FMaxAddress = 10;
  int FMinAddress = 0;
  bool FEcho = false;
  bool FBootEcho = false;
  int FBootTime = 500;
  TProtocolType FProtocol = ptKryMultiSlave;
  THostType FHostType = htLocal;
  int FMaxPort = 10;

  std::recursive_mutex FLock;
  bool FLoaded = false;
  void* FLibrary = nullptr;
  krymsbus::TKryMSBus* FBus = nullptr;
  TCreateClassInstance FCreate = nullptr;
  TDestroyClassInstance FDestroy = nullptr;
  TGetDLLVersion FVersion = nullptr;
};

}  // namespace reefdesk
