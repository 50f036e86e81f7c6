// A bus library loader that hands out the fake bus without loading anything,
// so that a connection under test runs its real loading path in-process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/bus_library_loader.h"

namespace reefdesk::test {

class TInProcessBusLoader final : public TBusLibraryLoader {
 public:
  void* Open(const std::string& absolutePath) override;
  void* Resolve(void* library, const char* symbol) override;
  void Close(void* library) override;

  std::vector<std::string> Opened;  // every path asked for
  // Libraries open now; shared, so that it can be read after the loader is gone.
  std::shared_ptr<int> OpenLibraries = std::make_shared<int>(0);
};

}  // namespace reefdesk::test
