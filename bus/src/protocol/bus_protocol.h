// TKryMSBusProtocol: the bus protocol layer and the object the library hands
// out. Its operations are spread over files by concern: settings, the device
// list, the exchange of frames, sessions, joining the bus, the guest's
// listener, enumeration, requests, boot mode and firmware download.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "physical/bus_physical.h"
#include "protocol/enumeration_answer.h"
#include "protocol/firmware_lines.h"
#include "protocol/frame_codec.h"
#include "protocol/request_body.h"

namespace krymsbus {

class TKryMSBusProtocol final : public TKryMSBusPhysical {
 public:
  TKryMSBusProtocol(std::unique_ptr<PortDirectory> ports, Clock& clock, Sleeper& sleeper);
  ~TKryMSBusProtocol();

  // Joining the bus.
  bool ConnectToBus() noexcept override;
  void DisconnectFromBus() noexcept override;
  bool ProbeCurrentDevice() noexcept override;
  bool ReadDeviceInfo() noexcept override;
  bool ReconnectMasterDevice() noexcept override;
  bool FindPortAndConnect() noexcept override;
  bool ResyncCurrentDevice() noexcept override;
  bool EnumerateDevice(int address) noexcept override;

  // Requests.
  bool SendCommand(unsigned char command, unsigned char* data, int* length,
                   int capacity) noexcept override;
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
  bool StoreChanges() noexcept override;
  bool ChangeBaudRate(unsigned rate) noexcept override;
  bool ChangeEchoMode(bool on) noexcept override;

  // Firmware download.
  bool SetBootMode(bool on) noexcept override;
  bool GetBootMode() noexcept override;
  int UpgradeFirmware(char* fileNameOrText, bool resync, TUpgradeCallBack callback,
                      void* user) noexcept override;
  int UpgradeFirmware(TStream* image, bool resync, TUpgradeCallBack callback,
                      void* user) noexcept override;
  void RegisterCallBack(TUpgradeCallBack callback, void* user) noexcept override;

  // The device list.
  bool SetCurrentDeviceIndex(int index) noexcept override;
  int GetCurrentDeviceIndex() noexcept override;
  bool SelectDeviceByAddress(int address) noexcept override;
  TDeviceProperties* GetCurrentDevice() noexcept override;
  int GetDeviceCount() noexcept override;
  bool SetCurrentDevice(TDeviceProperties* device) noexcept override;
  TDeviceProperties* GetMasterDevice() noexcept override;
  bool GetBusConnected() noexcept override;
  bool DeleteCurrentDevice() noexcept override;

  // Settings of the protocol.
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
  void SetMinSlaveAddress(unsigned address) noexcept override;
  unsigned GetMinSlaveAddress() noexcept override;
  void SetOwnDeviceInfo(const TDeviceProperties* info) noexcept override;
  void GetOwnDeviceInfo(TDeviceProperties* info) noexcept override;
  void SetBootTime(unsigned ms) noexcept override;
  unsigned GetBootTime() noexcept override;
  void SetBroadCastMode(bool on) noexcept override;
  bool GetBroadCastMode() noexcept override;
  void SetAutoInsertEchoOnBoot(bool on) noexcept override;
  bool GetAutoInsertEchoOnBoot() noexcept override;

 private:
  enum JoinState { kIdle = 0, kOffered = 1, kConfirmed = 2, kJoined = 3 };

  // Joined (join state 3) with the bus-connected flag set.
  bool Connected() const noexcept { return joinState_ == kJoined && busConnected_; }
  // Frees every device record; no master, no current device.
  void ForgetDevices() noexcept;
  bool IsListed(const TDeviceProperties* device) const noexcept;
  TDeviceProperties* AddDevice(const TDeviceProperties& record);

  // The exchange (exchange.cpp). Sends a request with the given body to
  // address (254 instead while broadcasting) and reads its reply, with tries
  // and recovery; error 5 when the body does not fit a frame.
  bool Exchange(std::uint8_t address, std::span<const std::uint8_t> body) noexcept;
  bool TransferFrame(std::span<const std::uint8_t> plainRequest) noexcept;
  bool EchoApplies(std::uint8_t address) const noexcept;
  // The data of the last reply; empty after a broadcast.
  std::span<const std::uint8_t> ReplyData() const noexcept;
  bool RecoverDevice() noexcept;
  // Lets the line fall quiet after the last reply, dropping what trails it,
  // and empties the port's buffers: the next reply starts clean.
  void DropWhatTrails() noexcept;
  // Sets the no-recovery flag for the life of the guard and clears it after.
  class NoRecoveryScope;

  // Sessions (session.cpp).
  bool CheckSession(bool openIfNeeded) noexcept;
  bool OpenSession() noexcept;
  // The enumeration call (address alone) or the probe (address and id) to
  // 251; the parsed answer, or none.
  std::optional<EnumerationAnswer> CallEnumeration(std::uint8_t address,
                                                   std::optional<std::uint16_t> probeId) noexcept;

  // Joining and enumeration (join.cpp, enumeration.cpp).
  bool JoinBus() noexcept;
  bool EnumerateBus() noexcept;
  bool EnumerateAsGuest() noexcept;
  void EnumerateAsMaster() noexcept;
  void ReleaseMaster() noexcept;

  // The guest's listener (guest_listener.cpp).
  void OnBusByte(std::uint8_t received) noexcept;
  void OnBusFrame(std::uint8_t address, bool toOwnAddress,
                  std::span<const std::uint8_t> parameters) noexcept;
  void AnswerOwnFrame(std::span<const std::uint8_t> parameters) noexcept;
  void AnswerAsGuest(std::span<const std::uint8_t> plainWithoutChecksum, bool scrambled) noexcept;
  void AnswerOffer() noexcept;
  void TakeHandOver(std::span<const std::uint8_t> parameters) noexcept;
  bool AnotherNewcomerAnswered() noexcept;

  // Requests (requests.cpp).
  // Sends a body to the current device; error 5 when it is unusable.
  bool Send(const RequestBody& body) noexcept;
  // A read whose answer carries fewer than leastBytes data bytes fails as an
  // incomplete answer (error 8).
  int ReadObject(unsigned code, const RequestBody& body, unsigned char* buffer, int size,
                 std::size_t leastBytes = 1) noexcept;
  int WriteObject(unsigned code, const RequestBody& body, unsigned count) noexcept;
  bool CodeAccepted(unsigned code) noexcept;
  int CopyReplyData(unsigned char* buffer, int size, std::size_t leastBytes) noexcept;

  // Firmware download (firmware.cpp).
  int Download(FirmwareSource& source, bool resync, TUpgradeCallBack callback, void* user) noexcept;
  int SendPasses(FirmwareReader& reader, TUpgradeCallBack callback, void* user) noexcept;
  int LeaveBootModeWith(int result) noexcept;
  std::uint8_t TickByte() noexcept { return static_cast<std::uint8_t>(clock_.NowMs() & 0xFF); }

  JoinState joinState_ = kIdle;
  bool busConnected_ = false;
  std::vector<std::unique_ptr<TDeviceProperties>> devices_;
  TDeviceProperties* master_ = nullptr;
  TDeviceProperties own_{};
  TDeviceProperties* current_ = nullptr;

  unsigned retries_ = 3;
  bool hostMode_ = true;
  unsigned connectionTimeoutMs_ = 5000;
  unsigned enumerationAnswerDelayMs_ = 0;
  unsigned minSlaveAddress_ = 0;
  unsigned maxSlaveAddress_ = 20;
  unsigned bootTimeMs_ = 500;
  bool broadcastMode_ = false;
  bool autoInsertEchoOnBoot_ = false;
  TUpgradeCallBack progressCallback_ = nullptr;
  void* progressUser_ = nullptr;

  bool noRecovery_ = false;
  bool downloading_ = false;
  bool reconnecting_ = false;
  // The reply of the last exchange, and the guest's frame in hand.
  ReplyDecoder reply_;
  bool replyExpected_ = false;
  // When the last byte of a reply's try was read; none once the line has
  // been found quiet after it.
  std::optional<std::int64_t> lastByteUs_;
  FrameGatherer guestFrame_;
  enum class GuestReception { kWaitingForStart, kWaitingForAddress, kTaking, kDropping };
  GuestReception guestReception_ = GuestReception::kWaitingForStart;
  std::uint8_t guestFrameAddress_ = 0;
  bool guestFrameToOwnAddress_ = false;
  bool guestEchoing_ = false;
  bool lineHeard_ = false;
};

class TKryMSBusProtocol::NoRecoveryScope {
 public:
  explicit NoRecoveryScope(TKryMSBusProtocol& bus) : bus_(bus) { bus_.noRecovery_ = true; }
  ~NoRecoveryScope() { bus_.noRecovery_ = false; }
  NoRecoveryScope(const NoRecoveryScope&) = delete;
  NoRecoveryScope& operator=(const NoRecoveryScope&) = delete;

 private:
  TKryMSBusProtocol& bus_;
};

}  // namespace krymsbus
