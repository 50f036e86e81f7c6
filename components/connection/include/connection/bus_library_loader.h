// How the connection opens the bus library and finds its exports. The real
// loader uses dlopen on an absolute path; tests hand in their own.
#pragma once

#include <memory>
#include <string>

namespace reefdesk {

class TBusLibraryLoader {
 public:
  virtual ~TBusLibraryLoader() = default;
  // Opens the library at an absolute path; none when it cannot be opened.
  virtual void* Open(const std::string& absolutePath) = 0;
  // The address of an export, none when the library lacks it.
  virtual void* Resolve(void* library, const char* symbol) = 0;
  virtual void Close(void* library) = 0;
};

// Loads with dlopen (RTLD_NOW | RTLD_LOCAL), never through the search path.
std::unique_ptr<TBusLibraryLoader> MakeDlopenLoader();

// The folder of the running program, where the bus library is installed.
std::string ProgramDirectory();

}  // namespace reefdesk
