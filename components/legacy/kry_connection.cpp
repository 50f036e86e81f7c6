/*
 * Loads the library that supplies the serial protocol object, checks its version and later
 * releases both. The protocol is created while OpenObjectLibrary tests a candidate, and the
 * library counts as loaded once that test succeeds. LoadDll and UnloadDll hold the connection's
 * lock throughout, the same lock that the data classes take around a transfer. The library name
 * has to be set before loading, since it is ignored afterwards.
 */
#include "legacy/kry_connection.h"

#include <cstdint>
#include <mutex>

namespace reefdesk {

TKryConnection::TKryConnection(std::string name, std::unique_ptr<TBusLibraryLoader> loader)
    : TComponent(std::move(name)),
      FLoader(std::move(loader)),
      FLibraryDirectory(ProgramDirectory()) {}

TKryConnection::~TKryConnection() { UnloadDll(); }

void TKryConnection::SetDllName(const std::string& name) {
  if (!FLoaded) FDllName = name;
}

bool TKryConnection::LoadDll() {
  std::lock_guard lock(FLock);
  if (FLoaded) return true;
  // An empty or foreign name loads nothing: dlopen of an empty name would
  // hand back the program itself.
  using TProtocolLibrary =
      TObjectLibrary<kryserial::TCreateSerialProtocol, kryserial::TDestroySerialProtocol,
                     kryserial::TGetSerialProtocolVersion>;
  const auto library = OpenObjectLibrary<TProtocolLibrary>(
      *FLoader, FLibraryDirectory, FDllName, [this](const TProtocolLibrary& candidate) {
        // The version check reads FVersion, so it is stored first; no object is created for a
        // library that fails the check.
        FVersion = candidate.GetVersion;
        if (!ControllaVersioneDll()) return false;
        FProtocol = candidate.CreateObject();
        return FProtocol != nullptr;
      });
  if (library.Library != nullptr) {
    FLibrary = library.Library;
    FDestroy = library.DestroyObject;
    FLoaded = true;
    return true;
  }
  // A rejected candidate may have left its version function in FVersion, which must not be called
  // later.
  ForgetLibrary();
  if (FMessageHandler) FMessageHandler(kLoadMessage, kLoadMessageCaption);
  return false;
}

void TKryConnection::ForgetLibrary() {
  FLibrary = nullptr;
  FProtocol = nullptr;
  FDestroy = nullptr;
  FVersion = nullptr;
  FLoaded = false;
}

void TKryConnection::UnloadDll() {
  std::lock_guard lock(FLock);
  if (!FLoaded) return;
  if (FProtocol->IsConnected())
    FProtocol->Disconnect();
  else
    FProtocol->ClosePort();
  // The object goes before its library: the destroy function lives in the library and could not be
  // called once that is closed.
  FDestroy(FProtocol);
  FLoader->Close(FLibrary);
  ForgetLibrary();
}

bool TKryConnection::GetDllVersion(kryserial::FILE_VERSION_DATA* version) {
  if (!FLoaded || version == nullptr || FVersion == nullptr) return false;
  return FVersion(version);
}

bool TKryConnection::ControllaVersioneDll() {
  if (FVersion == nullptr) return false;
  kryserial::FILE_VERSION_DATA version{};
  if (!FVersion(&version)) return false;
  // Only the major number decides; it is compared unsigned.
  return static_cast<std::uint32_t>(version.Major) >= 1;
}

}  // namespace reefdesk
