// Loading and unloading the bus library, the version gate and the push of
// the settings into a new bus object.
#include "connection/kry_ms_connection.h"

namespace reefdesk {

// The search directory starts as the program's folder and nothing is loaded here: LoadDll does
// that on the first call that needs the library.
TKryMsConnection::TKryMsConnection(std::string name, std::unique_ptr<TBusLibraryLoader> loader)
    : TComponent(std::move(name)),
      FLoader(std::move(loader)),
      FLibraryDirectory(ProgramDirectory()) {}

// The bus is disconnected while its object still exists, since UnloadDll destroys that object and
// then closes the library holding its code.
TKryMsConnection::~TKryMsConnection() {
  if (FBus != nullptr && Multislave()) FBus->DisconnectFromBus();
  UnloadDll();
}

// The caller gets a borrowed pointer: UnloadDll destroys the object, so it must not be kept across
// an unload or a protocol change.
krymsbus::TKryMSBus* TKryMsConnection::MsBusComObject() const {
  return Multislave() ? FBus : nullptr;
}

// Returns true at once when already loaded. Under any protocol but multi-slave nothing is tried,
// and the call ends in the user message and false.
bool TKryMsConnection::LoadDll() {
  std::lock_guard lock(FLock);
  if (FLoaded) return true;
  using TBusLibrary = TObjectLibrary<TCreateClassInstance, TDestroyClassInstance, TGetDLLVersion>;
  if (Multislave()) {
    const auto library = OpenObjectLibrary<TBusLibrary>(*FLoader, FLibraryDirectory, FDllName,
                                                        [this](const TBusLibrary& candidate) {
                                                          // ControllaVersioneDll reads the member, not the
                                                          // candidate, so FVersion has to be set before the
                                                          // check. If the candidate is turned down,
                                                          // ForgetLibrary below clears it again.
                                                          FVersion = candidate.GetVersion;
                                                          if (!ControllaVersioneDll()) return false;
                                                          FBus = candidate.CreateObject();
                                                          return FBus != nullptr;
                                                        });
    if (library.Library != nullptr) {
      FLibrary = library.Library;
      FCreate = library.CreateObject;
      FDestroy = library.DestroyObject;
      FLoaded = true;
      return true;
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
  // FDestroy points into the library, so the object must go before Close; ForgetLibrary then drops
  // the pointers that Close left dangling.
  if (Multislave() && FBus != nullptr) FDestroy(FBus);
  FLoader->Close(FLibrary);
  ForgetLibrary();
}

int TKryMsConnection::GetDllVersion(krymsbus::TFileVersionData* version) {
  if (!FLoaded || version == nullptr || FVersion == nullptr || !Multislave()) return 0;
  return FVersion(version);
}

// Does not test FLoaded, because LoadDll calls it before that flag is set. Major 3 is refused, 4
// and 5 pass, and a version call that returns 0 counts as a refusal.
bool TKryMsConnection::ControllaVersioneDll() {
  if (FVersion == nullptr || !Multislave()) return false;
  krymsbus::TFileVersionData version{};
  return FVersion(&version) != 0 && version.Major >= 4;
}

void TKryMsConnection::ReportLibraryMissing() {
  if (FMessageHandler) FMessageHandler(kLibraryMessage, kLibraryMessageCaption);
}

bool TKryMsConnection::Online() {
  // LoadDll comes last so that a disabled bus or another protocol neither loads the library nor
  // raises the message.
  if (!BusEnabled || !Multislave() || !LoadDll()) return false;
  // Setters called before loading only changed the fields, so the whole set is pushed here, and
  // again on every later call. This does not open the connection; ConnectToBus is separate.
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
