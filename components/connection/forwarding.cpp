// The bus operations, each behind its guards. A refused operation returns its
// failure value without touching the library.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "connection/kry_ms_connection.h"
#include "link_commands.h"

namespace reefdesk {

namespace {

constexpr int kResetNmtCommand = 1;
// Device paths are file names: PATH_MAX on Linux.
constexpr std::size_t kLongestPortName = 4096;
// How long SendNMTCommand blocks between reset and resync when no FResetWait is set.
constexpr auto kResetSettleTime = std::chrono::milliseconds(2000);

}  // namespace

// ObjectPresent() comes first so that its failure stops the evaluation before FBus is used.
bool TKryMsConnection::Connected() { return ObjectPresent() && FBus->GetBusConnected(); }

bool TKryMsConnection::ConnectToBus() {
  // Cleared before the guards, so a refused attempt does not leave the failure of an earlier one
  // behind.
  FPortOpenFailure.reset();
  if (!BusEnabled || !Multislave()) return false;
  if (!LoadDll() || !Online()) return false;
  if (FBus->ConnectToBus()) return true;
  // The library leaves the system's answer in errno; it is read before any
  // other call can change it.
  const int systemError = errno;
  // FBus is asked directly because this class's own GetLastError() answers 0 while the bus is not
  // connected.
  if (FBus->GetLastError() == krymsbus::mbePortOpenFailed && systemError != 0) {
    std::array<char, kLongestPortName + 1> path{};
    // Without a port name no failure is recorded, so FPortOpenFailure can be empty although
    // opening the port failed.
    if (FBus->GetPortName(path.data(), static_cast<int>(path.size())))
      FPortOpenFailure = TPortOpenFailure{path.data(), systemError};
  }
  return false;
}

void TKryMsConnection::DisconnectFromBus() {
  // BusEnabled is not asked, so a connection can still be closed after the bus has been disabled.
  if (Multislave() && ObjectPresent()) FBus->DisconnectFromBus();
}

bool TKryMsConnection::FindPort() {
  if (!BusEnabled || !Multislave() || !LoadDll() || FBus == nullptr) return false;
  const bool found = FBus->FindPort();
  // FPort takes over the library's port whether or not the search succeeded.
  FPort = static_cast<int>(FBus->GetPort());
  return found;
}

bool TKryMsConnection::GetBusConnected() { return Multislave() && Connected(); }

// length is the size of the request on entry and is read as the size of the reply afterwards;
// capacity limits the reply. The component argument is not used.
bool TKryMsConnection::SendCommand(TComponent*, unsigned char command, unsigned char* buffer,
                                   int* length, int capacity) {
  if (!TrafficAllowed()) return false;
  return FBus->SendCommand(command, buffer, length, capacity);
}

std::optional<std::vector<std::uint8_t>> TKryMsConnection::SendCommand(
    TComponent* requester, const commands::CommandRequest& request) {
  // The reply replaces the request in the same buffer, so it holds the larger.
  std::vector<std::uint8_t> buffer(
      std::max({request.Data.size(), request.ReplyCapacity, std::size_t{1}}));
  // The buffer has at least one byte, so data() points to storage even for an empty request
  // without a reply, such as sendTestMail(). A request of four bytes that expects one gets a
  // buffer of four, yet the library is told a capacity of one.
  std::copy(request.Data.begin(), request.Data.end(), buffer.begin());
  int length = static_cast<int>(request.Data.size());
  if (!SendCommand(requester, static_cast<unsigned char>(request.Command), buffer.data(), &length,
                   static_cast<int>(request.ReplyCapacity)))
    return std::nullopt;
  // A length beyond the buffer is the library's mistake, never a licence to read past it.
  buffer.resize(
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), 0, buffer.size()));
  return buffer;
}

// Resets the current unit, waits, then has the library resync with it. False can therefore also
// mean that the reset was sent but the resync failed.
bool TKryMsConnection::SendNMTCommand(TComponent* requester, int command) {
  if (!TrafficAllowed() || command != kResetNmtCommand) return false;
  if (!SendCommand(requester, commands::reset())) return false;
  // A set FResetWait replaces the fixed sleep, which blocks the calling thread.
  if (FResetWait) {
    FResetWait();
  } else {
    std::this_thread::sleep_for(kResetSettleTime);
  }
  return FBus->ResyncCurrentDevice();
}

// Succeeds when the library reports exactly byteCount bytes, so a short transfer counts as a
// failure. The other reads and writes below follow the same rule.
bool TKryMsConnection::GetData(TComponent*, unsigned code, unsigned char* buffer, int byteCount,
                               int selector) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->GetData(code, buffer, byteCount, selector) == byteCount;
}

bool TKryMsConnection::SetData(TComponent*, unsigned code, const unsigned char* data, int byteCount,
                               int selector) {
  // The negative check has to come before the cast below: -1 would turn into the largest unsigned
  // value.
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->SetData(code, data, static_cast<unsigned>(byteCount), selector) == byteCount;
}

// first and count are passed on unchecked, and byteCount is not compared with count, so the caller
// has to keep them consistent.
bool TKryMsConnection::GetVector(TComponent*, unsigned code, unsigned char* buffer, int byteCount,
                                 int first, int count) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->GetVector(code, buffer, byteCount, first, count) == byteCount;
}

bool TKryMsConnection::SetVector(TComponent*, unsigned code, const unsigned char* data,
                                 int byteCount, int first, int count) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->SetVector(code, data, static_cast<unsigned>(byteCount), first, count) == byteCount;
}

// byteCount is the size expected for this one element; the index is not checked against the
// vector's length here.
bool TKryMsConnection::GetVectorElement(TComponent*, unsigned code, unsigned char* buffer,
                                        int byteCount, int index, int selector) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->GetVectorElement(code, buffer, byteCount, index, selector) == byteCount;
}

bool TKryMsConnection::SetVectorElement(TComponent*, unsigned code, const unsigned char* data,
                                        int byteCount, int index, int selector) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->SetVectorElement(code, data, static_cast<unsigned>(byteCount), index, selector) ==
         byteCount;
}

// Row comes before column, the reverse of DimX and DimY in DataDescriptor, where the columns come
// first.
bool TKryMsConnection::GetMatrixElement(TComponent*, unsigned code, unsigned char* buffer,
                                        int byteCount, int row, int column, int selector) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->GetMatrixElement(code, buffer, byteCount, row, column, selector) == byteCount;
}

bool TKryMsConnection::SetMatrixElement(TComponent*, unsigned code, const unsigned char* data,
                                        int byteCount, int row, int column, int selector) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->SetMatrixElement(code, data, static_cast<unsigned>(byteCount), row, column,
                                selector) == byteCount;
}

// Moves a whole row in one call, so byteCount has to cover the full row; unlike the element calls
// it takes no selector.
bool TKryMsConnection::GetMatrixRow(TComponent*, unsigned code, unsigned char* buffer,
                                    int byteCount, int row) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->GetMatrixRow(code, buffer, byteCount, row) == byteCount;
}

bool TKryMsConnection::SetMatrixRow(TComponent*, unsigned code, const unsigned char* data,
                                    int byteCount, int row) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->SetMatrixRow(code, data, static_cast<unsigned>(byteCount), row) == byteCount;
}

// address and memoryType go to the library as they are; the checks here cover the connection and
// the sign of byteCount.
bool TKryMsConnection::ReadByAddress(TComponent*, int address, unsigned char* buffer, int byteCount,
                                     int memoryType) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->ReadByAddress(address, buffer, byteCount, memoryType) == byteCount;
}

bool TKryMsConnection::WriteByAddress(TComponent*, int address, const unsigned char* data,
                                      int byteCount, int memoryType) {
  if (!TrafficAllowed() || byteCount < 0) return false;
  return FBus->WriteByAddress(address, data, static_cast<unsigned>(byteCount), memoryType) ==
         byteCount;
}

bool TKryMsConnection::ResyncCurrentDevice() {
  return TrafficAllowed() && FBus->ResyncCurrentDevice();
}

// Uses the library's own operation and not the storeChanges() request, so the result does not
// carry the reply byte that storeChangesNeedsRejoin() reads.
bool TKryMsConnection::StoreChanges() { return TrafficAllowed() && FBus->StoreChanges(); }

bool TKryMsConnection::ReconnectMasterDevice() {
  return TrafficAllowed() && FBus->ReconnectMasterDevice();
}

bool TKryMsConnection::DeleteCurrentDevice() {
  return TrafficAllowed() && FBus->DeleteCurrentDevice();
}

bool TKryMsConnection::EnumerateDevice(int address) {
  // Does not ask GetBusConnected(), unlike the device list calls below.
  return BusEnabled && Multislave() && ObjectPresent() && FBus->EnumerateDevice(address);
}

bool TKryMsConnection::Break() { return Online() && FBus->Break(); }

// While the bus is not connected the answer is 0, so 0 alone does not show that the last operation
// succeeded.
int TKryMsConnection::GetLastError() { return GetBusConnected() ? FBus->GetLastError() : 0; }

int TKryMsConnection::GetDeviceCount() { return GetBusConnected() ? FBus->GetDeviceCount() : 0; }

int TKryMsConnection::GetCurrentDeviceIndex() {
  // -1 keeps the unconnected case apart from index 0.
  return GetBusConnected() ? FBus->GetCurrentDeviceIndex() : -1;
}

bool TKryMsConnection::SetCurrentDeviceIndex(int index) {
  return GetBusConnected() && FBus->SetCurrentDeviceIndex(index);
}

// Null while the bus is not connected, so callers have to test the pointer before use.
krymsbus::TDeviceProperties* TKryMsConnection::GetCurrentDevice() {
  return GetBusConnected() ? FBus->GetCurrentDevice() : nullptr;
}

bool TKryMsConnection::SetCurrentDevice(krymsbus::TDeviceProperties* device) {
  return GetBusConnected() && FBus->SetCurrentDevice(device);
}

bool TKryMsConnection::GetBroadCastMode() { return GetBusConnected() && FBus->GetBroadCastMode(); }

void TKryMsConnection::SetBroadCastMode(bool on) {
  // Without a connection the request is dropped and the caller is not told; GetBroadCastMode()
  // then reports false.
  if (GetBusConnected()) FBus->SetBroadCastMode(on);
}

bool TKryMsConnection::ChangeEchoMode(bool on) {
  // The library's ChangeEchoMode has to succeed first. If it fails, neither SetEcho nor FEcho is
  // touched and both keep the old mode.
  if (!Multislave() || !ObjectPresent() || !FBus->ChangeEchoMode(on)) return false;
  FBus->SetEcho(on);
  FEcho = on;
  return true;
}

bool TKryMsConnection::ChangeBaudRate(int rate) {
  // A negative rate is refused here because the cast below would make it a huge positive one.
  // FBaudRate changes after the library has accepted the rate, so a failure keeps the old value.
  if (!Multislave() || !ObjectPresent() || rate < 0) return false;
  if (!FBus->ChangeBaudRate(static_cast<unsigned>(rate))) return false;
  FBaudRate = rate;
  return true;
}

// Adapts a plain function pointer to a TUpgradeProgress: user carries the address of the callable.
// That callable must not be empty, which is why callers pass a null callback in that case.
bool TKryMsConnection::Progress(void* user, int kind, int count) {
  return (*static_cast<const TUpgradeProgress*>(user))(kind, count);
}

int TKryMsConnection::UpgradeFirmware(const std::string& fileNameOrText, bool resync,
                                      const TUpgradeProgress& progress) {
  if (!TrafficAllowed()) return kUpgradeNotConnected;
  // Handed over before each upgrade, so a change to AutoInsertEchoOnBoot takes effect with the
  // next one.
  FBus->SetAutoInsertEchoOnBoot(AutoInsertEchoOnBoot);
  // The library gets a writable, zero-terminated copy, which lives until the call returns.
  std::vector<char> text(fileNameOrText.begin(), fileNameOrText.end());
  text.push_back('\0');
  // The const is cast away to fit the user pointer; Progress puts it back before calling. The
  // pointer refers to the caller's object, which lasts for the duration of this call.
  auto* user = const_cast<TUpgradeProgress*>(&progress);
  return FBus->UpgradeFirmware(text.data(), resync, progress ? &Progress : nullptr, user);
}

int TKryMsConnection::UpgradeFirmware(krymsbus::TStream* image, bool resync,
                                      const TUpgradeProgress& progress) {
  if (!TrafficAllowed()) return kUpgradeNotConnected;
  FBus->SetAutoInsertEchoOnBoot(AutoInsertEchoOnBoot);
  auto* user = const_cast<TUpgradeProgress*>(&progress);
  return FBus->UpgradeFirmware(image, resync, progress ? &Progress : nullptr, user);
}

void TKryMsConnection::RegisterCallBack(TUpgradeProgress progress) {
  if (!Multislave() || !ObjectPresent()) return;
  // Kept in a member because the library holds its address after this call returns, so the
  // connection has to outlive that use. When the guard above refuses, the callable is discarded
  // and has to be registered again later.
  FRegisteredProgress = std::move(progress);
  FBus->RegisterCallBack(FRegisteredProgress ? &Progress : nullptr, &FRegisteredProgress);
}

}  // namespace reefdesk
