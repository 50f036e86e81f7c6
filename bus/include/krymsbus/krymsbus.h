// The one binary interface between the bus library and its callers.
//
// The library exports three plain C functions; everything else is reached
// through the virtual operations of one object. With the Itanium C++ ABI the
// i-th declared virtual function occupies vtable slot i, so the declaration
// order below IS the interface: never reorder, insert or remove an operation.
// There is deliberately no virtual destructor; objects are released only
// through DestroyClassInstance.
#pragma once

#include <cstddef>
#include <cstdint>

namespace krymsbus {

// One unit on the bus, owned by the library. Multi-byte fields little-endian.
struct TDeviceProperties {
  std::uint8_t DeviceClass;
  std::uint8_t Padding1;
  std::uint16_t Model;  // 0 while the unit runs its boot loader
  std::uint8_t VersionMinor;
  std::uint8_t VersionMajor;
  std::uint8_t HardwareRevision;
  std::uint8_t Padding7;
  std::uint8_t Address;  // 0..238
  std::uint8_t SessionKey;
  std::uint16_t DeviceId;
  std::uint8_t SessionOpen;
  std::uint8_t BigEndian;
  std::uint8_t WideIndex;
  std::uint8_t Padding15;
  std::int32_t EchoType;  // 0 follow the echo setting, 1 echo on, 2 echo off
  std::uint8_t Padding20[4];
};

static_assert(sizeof(TDeviceProperties) == 24);
static_assert(offsetof(TDeviceProperties, DeviceClass) == 0);
static_assert(offsetof(TDeviceProperties, Model) == 2);
static_assert(offsetof(TDeviceProperties, VersionMinor) == 4);
static_assert(offsetof(TDeviceProperties, VersionMajor) == 5);
static_assert(offsetof(TDeviceProperties, HardwareRevision) == 6);
static_assert(offsetof(TDeviceProperties, Address) == 8);
static_assert(offsetof(TDeviceProperties, SessionKey) == 9);
static_assert(offsetof(TDeviceProperties, DeviceId) == 10);
static_assert(offsetof(TDeviceProperties, SessionOpen) == 12);
static_assert(offsetof(TDeviceProperties, BigEndian) == 13);
static_assert(offsetof(TDeviceProperties, WideIndex) == 14);
static_assert(offsetof(TDeviceProperties, EchoType) == 16);

// The library's version: four signed 32-bit numbers.
struct TFileVersionData {
  std::int32_t Major;
  std::int32_t Minor;
  std::int32_t Release;
  std::int32_t Build;
};
static_assert(sizeof(TFileVersionData) == 16);

// Progress of a firmware download: kind 0 at the start of each pass (count 0),
// kind 1 before each data line (count = the line's length in characters).
// Returning false aborts the download.
using TUpgradeCallBack = bool (*)(void* user, int kind, int count);

// A readable byte source handed to the stream form of UpgradeFirmware.
// Read copies up to count bytes from position into buffer and returns how
// many it copied: 0 at the end, a negative number on failure.
struct TStream {
  void* Context;
  std::int64_t (*Read)(void* context, std::int64_t position, void* buffer,
                       std::int64_t count);
};

// The library's kept error number. When ConnectToBus, OpenPort, Break or
// EnumerateDevice fails with mbePortOpenFailed, errno on return holds the
// system's answer to the call that refused the port (the open, the lock or
// the exclusive claim: ENOENT, EACCES, EBUSY, EWOULDBLOCK, ...), or 0 when
// no device was named (a port number past the port table).
enum TMsBusErrorCode : int {
  mbeNone = 0,
  mbePortOpenFailed = 1,
  mbePortNotOpen = 2,
  mbePortSettingsFailed = 3,
  mbeBaudRateAboveMaximum = 4,
  mbeArgumentOutOfRange = 5,
  mbeNotAllowedWhilePortOpen = 6,
  mbeWriteFailed = 7,           // also once the port's line has hung up
  mbeNoOrIncompleteAnswer = 8,  // also "done" without the data asked for
  mbeNothingReceived = 9,
  mbeEchoMismatch = 10,
  mbeChecksumError = 11,
  mbeNotConnected = 12,
  mbeRequestTooShort = 13,
  mbeDeviceBusy = 14,
  mbeRequestRejected = 15,
  mbeReplyCode147 = 16,
  mbeReplyCode215 = 17,
  mbeUnknownReplyCode = 18,
  mbeNoSession = 19,
  mbeNoCurrentDevice = 20,
  mbeBufferTooSmall = 21,
  mbeWideIndexUnsupported = 22,
};

// The bus object. Slot numbers in the comments are the vtable positions.
class TKryMSBus {
 public:
  virtual bool IsPortOpen() noexcept = 0;  // 0
  virtual bool ConnectToBus() noexcept = 0;
  virtual void DisconnectFromBus() noexcept = 0;
  virtual bool SendCommand(unsigned char command, unsigned char* data,
                           int* length, int capacity) noexcept = 0;
  virtual bool ProbeCurrentDevice() noexcept = 0;
  virtual bool ReadDeviceInfo() noexcept = 0;  // 5
  virtual bool SetPort(unsigned port) noexcept = 0;
  virtual unsigned GetPort() noexcept = 0;
  virtual bool SetPortName(const char* name) noexcept = 0;
  virtual bool GetPortName(char* buffer, int size) noexcept = 0;
  virtual bool SetMaxPort(unsigned maxPort) noexcept = 0;  // 10
  virtual unsigned GetMaxPort() noexcept = 0;
  virtual bool SetBaudRate(unsigned rate) noexcept = 0;
  virtual unsigned GetBaudRate() noexcept = 0;
  virtual bool SetBootBaudRate(unsigned rate) noexcept = 0;
  virtual unsigned GetBootBaudRate() noexcept = 0;  // 15
  virtual bool SetAnswerTimeout(int ms) noexcept = 0;
  virtual int GetAnswerTimeout() noexcept = 0;
  virtual bool SetIntervalTimeout(int ms) noexcept = 0;
  virtual int GetIntervalTimeout() noexcept = 0;
  virtual bool SetBootMode(bool on) noexcept = 0;  // 20
  virtual bool GetBootMode() noexcept = 0;
  virtual void SetEcho(bool on) noexcept = 0;
  virtual bool GetEcho() noexcept = 0;
  virtual void SetRetries(unsigned retries) noexcept = 0;
  virtual unsigned GetRetries() noexcept = 0;  // 25
  virtual void SetHostMode(bool on) noexcept = 0;
  virtual bool GetHostMode() noexcept = 0;
  virtual void SetConnectionTimeout(unsigned ms) noexcept = 0;
  virtual unsigned GetConnectionTimeout() noexcept = 0;
  virtual void SetEnumerationAnswerDelay(unsigned ms) noexcept = 0;  // 30
  virtual unsigned GetEnumerationAnswerDelay() noexcept = 0;
  virtual void SetMaxSlaveAddress(unsigned address) noexcept = 0;
  virtual unsigned GetMaxSlaveAddress() noexcept = 0;
  virtual void SetOwnDeviceInfo(const TDeviceProperties* info) noexcept = 0;
  virtual void GetOwnDeviceInfo(TDeviceProperties* info) noexcept = 0;  // 35
  virtual bool SetCurrentDeviceIndex(int index) noexcept = 0;
  virtual int GetCurrentDeviceIndex() noexcept = 0;
  virtual bool SelectDeviceByAddress(int address) noexcept = 0;
  virtual TDeviceProperties* GetCurrentDevice() noexcept = 0;
  virtual int GetDeviceCount() noexcept = 0;  // 40
  virtual int GetData(unsigned code, unsigned char* buffer, int size,
                      int selector) noexcept = 0;
  virtual int SetData(unsigned code, const unsigned char* data, unsigned count,
                      int selector) noexcept = 0;
  virtual int GetVector(unsigned code, unsigned char* buffer, int size,
                        int first, int count) noexcept = 0;
  virtual int SetVector(unsigned code, const unsigned char* data,
                        unsigned byteCount, int first, int count) noexcept = 0;
  virtual int GetVectorElement(unsigned code, unsigned char* buffer, int size,
                               int index, int selector) noexcept = 0;  // 45
  virtual int SetVectorElement(unsigned code, const unsigned char* data,
                               unsigned count, int index,
                               int selector) noexcept = 0;
  virtual int GetMatrixElement(unsigned code, unsigned char* buffer, int size,
                               int row, int column, int selector) noexcept = 0;
  virtual int SetMatrixElement(unsigned code, const unsigned char* data,
                               unsigned count, int row, int column,
                               int selector) noexcept = 0;
  virtual int GetMatrixRow(unsigned code, unsigned char* buffer, int size,
                           int row) noexcept = 0;
  virtual int SetMatrixRow(unsigned code, const unsigned char* data,
                           unsigned count, int row) noexcept = 0;  // 50
  virtual int ReadBlock(int block, unsigned char* buffer, int size) noexcept = 0;
  virtual int ReadByAddress(int address, unsigned char* buffer, int count,
                            int memoryType) noexcept = 0;
  virtual int WriteByAddress(int address, const unsigned char* data,
                             unsigned count, int memoryType) noexcept = 0;
  virtual int UpgradeFirmware(char* fileNameOrText, bool resync,
                              TUpgradeCallBack callback,
                              void* user) noexcept = 0;
  virtual void RegisterCallBack(TUpgradeCallBack callback,
                                void* user) noexcept = 0;  // 55
  virtual int GetLastError() noexcept = 0;
  virtual void ClearLastError() noexcept = 0;
  virtual bool Break() noexcept = 0;
  virtual bool OpenPort() noexcept = 0;
  virtual void ClosePort() noexcept = 0;  // 60
  virtual bool SetCurrentDevice(TDeviceProperties* device) noexcept = 0;
  virtual TDeviceProperties* GetMasterDevice() noexcept = 0;
  virtual void SetBootTime(unsigned ms) noexcept = 0;
  virtual unsigned GetBootTime() noexcept = 0;
  virtual bool ChangeBaudRate(unsigned rate) noexcept = 0;  // 65
  virtual bool GetBusConnected() noexcept = 0;
  virtual bool ReconnectMasterDevice() noexcept = 0;
  virtual bool StoreChanges() noexcept = 0;
  virtual void SetBroadCastMode(bool on) noexcept = 0;
  virtual bool GetBroadCastMode() noexcept = 0;  // 70
  virtual void SetMinSlaveAddress(unsigned address) noexcept = 0;
  virtual unsigned GetMinSlaveAddress() noexcept = 0;
  virtual bool FindPort() noexcept = 0;
  virtual bool FindPortAndConnect() noexcept = 0;
  virtual bool ResyncCurrentDevice() noexcept = 0;  // 75
  virtual bool EnumerateDevice(int address) noexcept = 0;
  virtual bool DeleteCurrentDevice() noexcept = 0;
  virtual void SetBootEcho(bool on) noexcept = 0;
  virtual bool GetBootEcho() noexcept = 0;
  virtual bool ChangeEchoMode(bool on) noexcept = 0;  // 80
  virtual int UpgradeFirmware(TStream* image, bool resync,
                              TUpgradeCallBack callback,
                              void* user) noexcept = 0;
  virtual void SetEnumerationTimeout(int ms) noexcept = 0;
  virtual int GetEnumerationTimeout() noexcept = 0;
  virtual void SetAutoInsertEchoOnBoot(bool on) noexcept = 0;
  virtual bool GetAutoInsertEchoOnBoot() noexcept = 0;  // 85

 protected:
  TKryMSBus() = default;
  ~TKryMSBus() = default;
};

}  // namespace krymsbus

// The three exports, spelled with their leading underscore.
extern "C" {
using TCreateClassInstance = krymsbus::TKryMSBus* (*)();
using TDestroyClassInstance = void (*)(krymsbus::TKryMSBus*);
using TGetDLLVersion = int (*)(krymsbus::TFileVersionData*);

// Visible even when the library is built with hidden symbols by default.
#define KRYMSBUS_EXPORT __attribute__((visibility("default")))
KRYMSBUS_EXPORT krymsbus::TKryMSBus* _CreateClassInstance();
KRYMSBUS_EXPORT void _DestroyClassInstance(krymsbus::TKryMSBus* bus);
KRYMSBUS_EXPORT int _GetDLLVersion(krymsbus::TFileVersionData* version);
}
