// An in-process bus object for tests: units with their data items in memory,
// a device list as the bus library keeps it, injectable bus errors, and a log
// of every request that would go on the wire.
#pragma once

#include <krymsbus/krymsbus.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace reefdesk::test {

// One data item held by a fake unit.
struct TFakeItem {
  int Kind = 0;  // 0 single value, 1 vector, 2 matrix
  int ElementSize = 1;
  int DimX = 1;  // vector length or matrix columns
  int DimY = 1;  // matrix rows
  bool Structured = false;
  bool Signed = false;
  // The descriptor reply to command 4; made from the shape above when empty.
  std::vector<std::uint8_t> Descriptor;
  std::vector<std::uint8_t> Memory;  // DimX x DimY x ElementSize bytes

  static TFakeItem Single(int size);
  static TFakeItem Vector(int count, int size);
  static TFakeItem Matrix(int rows, int columns, int size);
};

struct TFakeUnit {
  krymsbus::TDeviceProperties Properties{};
  std::map<unsigned, TFakeItem> Items;
  int BufferLength = 0;                                 // command 9 is not answered while 0
  std::vector<std::uint8_t> BootIdentity;               // command 30 is not answered while empty
  int UnknownItemError = krymsbus::mbeRequestRejected;  // the answer to an unknown item
  bool InListAtConnect = true;  // joins the library's list when the bus is connected
  // Answers the commands the fake does not know itself: request data in,
  // reply data out; no answer means the unit rejects the command.
  std::function<std::optional<std::vector<std::uint8_t>>(unsigned char command,
                                                         std::span<const std::uint8_t> request)>
      AnswerCommand;

  // The item, made when missing.
  TFakeItem& Item(unsigned code) { return Items[code]; }
};

struct TFakeCall {
  std::string Text;  // e.g. "GetVector(7,100,0,100)"
  int Address = -1;  // the current unit's address, -1 without one
};

class TFakeBus final : public krymsbus::TKryMSBus {
 public:
  TFakeBus() = default;
  ~TFakeBus() = default;

  // ---- Set-up -----------------------------------------------------------
  TFakeUnit& AddUnit(int address, int model, int deviceClass = 0);
  TFakeUnit* UnitAt(int address);
  // The next matching call (after skipping `skip` of them) fails with busError.
  void FailNext(const std::string& operation, int busError, int skip = 0);
  bool FailConnect = false;
  int UpgradeResult = 0;

  // ---- Observation ------------------------------------------------------
  std::vector<TFakeCall> Calls;       // requests that would go on the wire
  std::vector<std::string> Settings;  // setter calls, in order
  std::vector<std::string> CallTexts() const;
  void ClearLog();

  // ---- The bus object ---------------------------------------------------
  bool IsPortOpen() noexcept override;
  bool ConnectToBus() noexcept override;
  void DisconnectFromBus() noexcept override;
  bool SendCommand(unsigned char command, unsigned char* data, int* length,
                   int capacity) noexcept override;
  bool ProbeCurrentDevice() noexcept override;
  bool ReadDeviceInfo() noexcept override;
  bool SetPort(unsigned port) noexcept override;
  unsigned GetPort() noexcept override;
  bool SetPortName(const char* name) noexcept override;
  bool GetPortName(char* buffer, int size) noexcept override;
  bool SetMaxPort(unsigned maxPort) noexcept override;
  unsigned GetMaxPort() noexcept override;
  bool SetBaudRate(unsigned rate) noexcept override;
  unsigned GetBaudRate() noexcept override;
  bool SetBootBaudRate(unsigned rate) noexcept override;
  unsigned GetBootBaudRate() noexcept override;
  bool SetAnswerTimeout(int ms) noexcept override;
  int GetAnswerTimeout() noexcept override;
  bool SetIntervalTimeout(int ms) noexcept override;
  int GetIntervalTimeout() noexcept override;
  bool SetBootMode(bool on) noexcept override;
  bool GetBootMode() noexcept override;
  void SetEcho(bool on) noexcept override;
  bool GetEcho() noexcept override;
  void SetRetries(unsigned retries) noexcept override;
  unsigned GetRetries() noexcept override;
  void SetHostMode(bool on) noexcept override;
  bool GetHostMode() noexcept override;
  void SetConnectionTimeout(unsigned ms) noexcept override;
  unsigned GetConnectionTimeout() noexcept override;
  void SetEnumerationAnswerDelay(unsigned ms) noexcept override;
  unsigned GetEnumerationAnswerDelay() noexcept override;
  void SetMaxSlaveAddress(unsigned address) noexcept override;
  unsigned GetMaxSlaveAddress() noexcept override;
  void SetOwnDeviceInfo(const krymsbus::TDeviceProperties* info) noexcept override;
  void GetOwnDeviceInfo(krymsbus::TDeviceProperties* info) noexcept override;
  bool SetCurrentDeviceIndex(int index) noexcept override;
  int GetCurrentDeviceIndex() noexcept override;
  bool SelectDeviceByAddress(int address) noexcept override;
  krymsbus::TDeviceProperties* GetCurrentDevice() noexcept override;
  int GetDeviceCount() noexcept override;
  int GetData(unsigned code, unsigned char* buffer, int size, int selector) noexcept override;
  int SetData(unsigned code, const unsigned char* data, unsigned count,
              int selector) noexcept override;
  int GetVector(unsigned code, unsigned char* buffer, int size, int first,
                int count) noexcept override;
  int SetVector(unsigned code, const unsigned char* data, unsigned byteCount, int first,
                int count) noexcept override;
  int GetVectorElement(unsigned code, unsigned char* buffer, int size, int index,
                       int selector) noexcept override;
  int SetVectorElement(unsigned code, const unsigned char* data, unsigned count, int index,
                       int selector) noexcept override;
  int GetMatrixElement(unsigned code, unsigned char* buffer, int size, int row, int column,
                       int selector) noexcept override;
  int SetMatrixElement(unsigned code, const unsigned char* data, unsigned count, int row,
                       int column, int selector) noexcept override;
  int GetMatrixRow(unsigned code, unsigned char* buffer, int size, int row) noexcept override;
  int SetMatrixRow(unsigned code, const unsigned char* data, unsigned count,
                   int row) noexcept override;
  int ReadBlock(int block, unsigned char* buffer, int size) noexcept override;
  int ReadByAddress(int address, unsigned char* buffer, int count,
                    int memoryType) noexcept override;
  int WriteByAddress(int address, const unsigned char* data, unsigned count,
                     int memoryType) noexcept override;
  int UpgradeFirmware(char* fileNameOrText, bool resync, krymsbus::TUpgradeCallBack callback,
                      void* user) noexcept override;
  void RegisterCallBack(krymsbus::TUpgradeCallBack callback, void* user) noexcept override;
  int GetLastError() noexcept override;
  void ClearLastError() noexcept override;
  bool Break() noexcept override;
  bool OpenPort() noexcept override;
  void ClosePort() noexcept override;
  bool SetCurrentDevice(krymsbus::TDeviceProperties* device) noexcept override;
  krymsbus::TDeviceProperties* GetMasterDevice() noexcept override;
  void SetBootTime(unsigned ms) noexcept override;
  unsigned GetBootTime() noexcept override;
  bool ChangeBaudRate(unsigned rate) noexcept override;
  bool GetBusConnected() noexcept override;
  bool ReconnectMasterDevice() noexcept override;
  bool StoreChanges() noexcept override;
  void SetBroadCastMode(bool on) noexcept override;
  bool GetBroadCastMode() noexcept override;
  void SetMinSlaveAddress(unsigned address) noexcept override;
  unsigned GetMinSlaveAddress() noexcept override;
  bool FindPort() noexcept override;
  bool FindPortAndConnect() noexcept override;
  bool ResyncCurrentDevice() noexcept override;
  bool EnumerateDevice(int address) noexcept override;
  bool DeleteCurrentDevice() noexcept override;
  void SetBootEcho(bool on) noexcept override;
  bool GetBootEcho() noexcept override;
  bool ChangeEchoMode(bool on) noexcept override;
  int UpgradeFirmware(krymsbus::TStream* image, bool resync, krymsbus::TUpgradeCallBack callback,
                      void* user) noexcept override;
  void SetEnumerationTimeout(int ms) noexcept override;
  int GetEnumerationTimeout() noexcept override;
  void SetAutoInsertEchoOnBoot(bool on) noexcept override;
  bool GetAutoInsertEchoOnBoot() noexcept override;

 private:
  // One entry of the library's device list: its own copy of the unit's record.
  struct TListed {
    krymsbus::TDeviceProperties Properties;
    TFakeUnit* Unit;
  };
  struct TFault {
    std::string Operation;
    int Error;
    int Skip;
  };

  void Record(int code);  // first error since the last clearing wins
  // Logs the request and decides its fate: false when a fault or the
  // session check fails it.
  bool Begin(const std::string& operation, const std::string& arguments, bool needsSession = true);
  // The item of the current unit, or none with the kept error set.
  TFakeItem* ItemFor(unsigned code);
  int Read(TFakeItem* item, std::size_t offset, std::size_t bytes, unsigned char* buffer, int size);
  int Write(TFakeItem* item, std::size_t offset, const unsigned char* data, std::size_t bytes);
  TFakeUnit* CurrentUnit();
  void Setting(const std::string& text) { Settings.push_back(text); }

  std::vector<std::unique_ptr<TFakeUnit>> FUnits;
  std::vector<std::unique_ptr<TListed>> FList;
  std::vector<TFault> FFaults;
  int FCurrent = -1;
  bool FConnected = false;
  int FLastError = 0;
  unsigned FPort = 1;
  unsigned FMaxPort = 10;
  std::string FPortName;
  unsigned FBaudRate = 9600;
  unsigned FBootBaudRate = 9600;
  int FAnswerTimeout = 500;
  int FIntervalTimeout = 100;
  bool FBootMode = false;
  bool FEcho = false;
  bool FBootEcho = false;
  unsigned FRetries = 3;
  bool FHostMode = true;
  unsigned FConnectionTimeout = 5000;
  unsigned FEnumerationAnswerDelay = 0;
  unsigned FMaxSlaveAddress = 20;
  unsigned FMinSlaveAddress = 0;
  krymsbus::TDeviceProperties FOwn{};
  unsigned FBootTime = 500;
  bool FBroadcast = false;
  int FEnumerationTimeout = 50;
  bool FAutoInsertEchoOnBoot = false;
  krymsbus::TUpgradeCallBack FCallback = nullptr;
  void* FCallbackUser = nullptr;
};

}  // namespace reefdesk::test
