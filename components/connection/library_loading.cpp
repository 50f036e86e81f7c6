// Loading and unloading the bus library, the version gate and the push of
// the settings into a new bus object.
#include <filesystem>

#include "connection/kry_ms_connection.h"

namespace reefdesk {

namespace {

// The library is always taken from the one folder: a name that would lead
// elsewhere is refused rather than resolved.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

template <typename Function>
Function ResolveExport(TBusLibraryLoader& loader, void* library, const char* symbol) {
  return reinterpret_cast<Function>(loader.Resolve(library, symbol));
}

}  // namespace

TKryMsConnection::TKryMsConnection(std::string name, std::unique_ptr<TBusLibraryLoader> loader)
    : TComponent(std::move(name)),
      FLoader(std::move(loader)),
      FLibraryDirectory(ProgramDirectory()) {}

TKryMsConnection::~TKryMsConnection() {
  if (FBus != nullptr && Multislave()) FBus->DisconnectFromBus();
  UnloadDll();
}

krymsbus::TKryMSBus* TKryMsConnection::MsBusComObject() const {
  return Multislave() ? FBus : nullptr;
}

bool TKryMsConnection::LoadDll() {
  std::lock_guard lock(FLock);
  if (FLoaded) return true;
  if (Multislave() && IsPlainFileName(FDllName) && !FLibraryDirectory.empty()) {
    const auto path = std::filesystem::path(FLibraryDirectory) / FDllName;
    FLibrary = FLoader->Open(path.string());
    if (FLibrary != nullptr) {
      FCreate = ResolveExport<TCreateClassInstance>(*FLoader, FLibrary, "_CreateClassInstance");
      FDestroy = ResolveExport<TDestroyClassInstance>(*FLoader, FLibrary, "_DestroyClassInstance");
      FVersion = ResolveExport<TGetDLLVersion>(*FLoader, FLibrary, "_GetDLLVersion");
      if (FCreate != nullptr && FDestroy != nullptr && ControllaVersioneDll()) {
        FBus = FCreate();
        if (FBus != nullptr) {
          FLoaded = true;
          return true;
        }
      }
      FLoader->Close(FLibrary);
    }
  }
  ForgetLibrary();
  ReportLibraryMissing();
  return false;
}

void TKryMsConnection::ForgetLibrary() {
  FLibrary = nullptr;
  FBus = nullptr;
  FCreate = nullptr;
  FDestroy = nullptr;
  FVersion = nullptr;
  FLoaded = false;
}

void TKryMsConnection::UnloadDll() {
  std::lock_guard lock(FLock);
  if (!FLoaded) return;
  if (Multislave() && FBus != nullptr) FDestroy(FBus);
  FLoader->Close(FLibrary);
  ForgetLibrary();
}

int TKryMsConnection::GetDllVersion(krymsbus::TFileVersionData* version) {
  if (!FLoaded || version == nullptr || FVersion == nullptr || !Multislave()) return 0;
  return FVersion(version);
}

bool TKryMsConnection::ControllaVersioneDll() {
  if (FVersion == nullptr || !Multislave()) return false;
  krymsbus::TFileVersionData version{};
  return FVersion(&version) != 0 && version.Major >= 4;
}

void TKryMsConnection::ReportLibraryMissing() {
  if (FMessageHandler) FMessageHandler(kLibraryMessage, kLibraryMessageCaption);
}

bool TKryMsConnection::Online() {
  if (!BusEnabled || !Multislave() || !LoadDll()) return false;
  FBus->SetBaudRate(static_cast<unsigned>(FBaudRate));
  FBus->SetBootBaudRate(static_cast<unsigned>(FBootBaudRate));
  FBus->SetMaxPort(static_cast<unsigned>(FMaxPort));
  FBus->SetPort(static_cast<unsigned>(FPort));
  FBus->SetAnswerTimeout(FAnswerTimeout);
  FBus->SetEnumerationTimeout(FAnswerEnumerationTimeout);
  FBus->SetConnectionTimeout(static_cast<unsigned>(FConnectionTimeout));
  FBus->SetMaxSlaveAddress(static_cast<unsigned>(FMaxAddress));
  FBus->SetMinSlaveAddress(static_cast<unsigned>(FMinAddress));
  FBus->SetEcho(FEcho);
  FBus->SetBootEcho(FBootEcho);
  FBus->SetEnumerationAnswerDelay(0);
  FBus->SetBootTime(static_cast<unsigned>(FBootTime));
  return true;
}

}  // namespace reefdesk
