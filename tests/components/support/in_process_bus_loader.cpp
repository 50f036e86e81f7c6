/*
 * Stands in for a dynamic library: Open returns the loader itself as the handle, Resolve maps
 * three symbol names to local functions and gives null for others, and Open and Close keep a
 * shared count of open libraries.
 */
#include "in_process_bus_loader.h"

#include <cstring>

#include "fake_bus.h"

namespace reefdesk::test {

namespace {

krymsbus::TKryMSBus* CreateFakeBus() { return new TFakeBus; }

// The cast back makes the delete run on the type CreateFakeBus allocated.
void DestroyFakeBus(krymsbus::TKryMSBus* bus) { delete static_cast<TFakeBus*>(bus); }

int FakeBusVersion(krymsbus::TFileVersionData* version) {
  if (version == nullptr) return 0;
  *version = {4, 5, 0, 82};
  return 1;
}

}  // namespace

void* TInProcessBusLoader::Open(const std::string& absolutePath) {
  Opened.push_back(absolutePath);
  ++*OpenLibraries;
  return this;
}

void* TInProcessBusLoader::Resolve(void*, const char* symbol) {
  if (std::strcmp(symbol, "_CreateClassInstance") == 0) {
    return reinterpret_cast<void*>(&CreateFakeBus);
  }
  if (std::strcmp(symbol, "_DestroyClassInstance") == 0) {
    return reinterpret_cast<void*>(&DestroyFakeBus);
  }
  if (std::strcmp(symbol, "_GetDLLVersion") == 0) {
    return reinterpret_cast<void*>(&FakeBusVersion);
  }
  return nullptr;
}

void TInProcessBusLoader::Close(void*) { --*OpenLibraries; }

}  // namespace reefdesk::test
