// The older data model's door to the older serial protocol library (which the
// program does not supply): loads it from the program's folder by absolute
// path, binds its three exports, checks its version, creates its protocol
// object and guards every use of that object with one lock. Nothing here
// shows anything: the load message goes to the handler the owner sets.
#pragma once

#include <QRecursiveMutex>

#include <functional>
#include <memory>
#include <string>

#include "components/component.h"
#include "connection/bus_library_loader.h"
#include "legacy/kry_serial_protocol.h"

namespace reefdesk {

class TKryConnection : public TComponent {
 public:
  // (text, caption) of a message for the user.
  using TMessageHandler = std::function<void(const std::string&, const std::string&)>;

  static constexpr const char* kDefaultLibrary = "libProtoKry.so";
  static constexpr const char* kLoadMessage = "SER dll not found or out of date!";
  static constexpr const char* kLoadMessageCaption = "Connection";

  explicit TKryConnection(std::string name = {},
                          std::unique_ptr<TBusLibraryLoader> loader = MakeDlopenLoader());
  ~TKryConnection() override;

  // Where the library is looked for; the program's folder unless set.
  void SetLibraryDirectory(const std::string& directory) { FLibraryDirectory = directory; }
  const std::string& GetLibraryDirectory() const { return FLibraryDirectory; }
  // Told on every failed load.
  void SetMessageHandler(TMessageHandler handler) { FMessageHandler = std::move(handler); }

  // Kept for the owner; the library is loaded at first use whatever its value.
  bool AutoLoadLibrary = true;
  const std::string& GetDllName() const { return FDllName; }
  void SetDllName(const std::string& name);  // ignored while loaded

  // True when the library is loaded and its protocol object exists; loads it
  // when not (every failed try tells the message handler).
  bool LoadDll();
  // Disconnects (or closes the port when not connected), destroys the object
  // and frees the library; nothing when not loaded.
  void UnloadDll();
  bool IsLoaded() const { return FLoaded; }
  // The library's version; false before a load or without the export.
  bool GetDllVersion(kryserial::FILE_VERSION_DATA* version);
  // True when the version export answers with Major 1 or more (unsigned).
  bool ControllaVersioneDll();

  // The protocol object; none while not loaded. Every sequence of calls into
  // it is made holding Lock().
  kryserial::TKrySerialProtocol* Protocol() const { return FProtocol; }
  QRecursiveMutex& Lock() { return FLock; }

 private:
  void ForgetLibrary();

  std::unique_ptr<TBusLibraryLoader> FLoader;
  std::string FLibraryDirectory;
  TMessageHandler FMessageHandler;
  std::string FDllName = kDefaultLibrary;

  QRecursiveMutex FLock;
  bool FLoaded = false;
  void* FLibrary = nullptr;
  kryserial::TKrySerialProtocol* FProtocol = nullptr;
  kryserial::TDestroySerialProtocol FDestroy = nullptr;
  kryserial::TGetSerialProtocolVersion FVersion = nullptr;
};

}  // namespace reefdesk
