// How the connection opens the bus library and finds its exports. The real
// loader uses dlopen on an absolute path; tests hand in their own.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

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

// The absolute path of a library file in a folder; empty when the name is
// not a plain file name (empty, "." or "..", or leading elsewhere) or the
// folder is not known, so that nothing outside the folder is ever loaded.
std::string LibraryPathInFolder(const std::string& directory, const std::string& fileName);

// The three exports of a library that makes one object, bound.
template <typename Create, typename Destroy, typename Version>
struct TObjectLibrary {
  void* Library = nullptr;  // none when not opened
  Create CreateObject = nullptr;
  Destroy DestroyObject = nullptr;
  Version GetVersion = nullptr;
};

// Opens the file `fileName` of `directory` (see LibraryPathInFolder) and
// binds "_CreateClassInstance", "_DestroyClassInstance" and "_GetDLLVersion".
// The library stays open only when the create and destroy exports exist and
// `accept` (which checks the version and makes the object) takes it;
// otherwise it is closed again and the result holds no library.
template <typename Library, typename Accept>
Library OpenObjectLibrary(TBusLibraryLoader& loader, const std::string& directory,
                          const std::string& fileName, Accept accept) {
  const std::string path = LibraryPathInFolder(directory, fileName);
  Library bound;
  if (path.empty()) return bound;
  bound.Library = loader.Open(path);
  if (bound.Library == nullptr) return bound;
  const auto resolve = [&](auto& entry, const char* symbol) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
        loader.Resolve(bound.Library, symbol));
  };
  resolve(bound.CreateObject, "_CreateClassInstance");
  resolve(bound.DestroyObject, "_DestroyClassInstance");
  resolve(bound.GetVersion, "_GetDLLVersion");
  if (bound.CreateObject != nullptr && bound.DestroyObject != nullptr && accept(bound))
    return bound;
  loader.Close(bound.Library);
  return Library{};
}

}  // namespace reefdesk
