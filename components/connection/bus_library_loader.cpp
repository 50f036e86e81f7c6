/*
 * Opens the bus library with dlopen and works out where it lies. ProgramDirectory gives the folder
 * and LibraryPathInFolder joins a checked file name to it. Failures come back as a null pointer or
 * an empty string.
 */
#include "connection/bus_library_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace reefdesk {

namespace {

class TDlopenLoader final : public TBusLibraryLoader {
 public:
  void* Open(const std::string& absolutePath) override {
    // dlopen looks up a name without a slash in the search path, so anything but an absolute path
    // is refused.
    if (!std::filesystem::path(absolutePath).is_absolute()) return nullptr;
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the library's symbols out of later loads.
    return dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  void* Resolve(void* library, const char* symbol) override { return dlsym(library, symbol); }
  void Close(void* library) override { dlclose(library); }
};

}  // namespace

std::unique_ptr<TBusLibraryLoader> MakeDlopenLoader() { return std::make_unique<TDlopenLoader>(); }

std::string ProgramDirectory() {
  std::error_code error;
  // On Linux this link names the running executable, whatever the working directory is.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path().string();
}

std::string LibraryPathInFolder(const std::string& directory, const std::string& fileName) {
  // A name such as "../other.so" is refused for its slash.
  const bool plainName = !fileName.empty() && fileName != "." && fileName != ".." &&
                         fileName.find('/') == std::string::npos;
  if (!plainName || directory.empty()) return {};
  return (std::filesystem::path(directory) / fileName).string();
}

}  // namespace reefdesk
