// The bus library as the program reaches it: loaded with dlopen by absolute
// path, one object from its export, called only through the ABI header.
#pragma once

#include <dlfcn.h>
#include <krymsbus/krymsbus.h>

#include <stdexcept>
#include <string>

namespace krymsbus::testing {

class LoadedBus {
 public:
  explicit LoadedBus(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
    create_ = reinterpret_cast<TCreateClassInstance>(dlsym(handle_, "_CreateClassInstance"));
    destroy_ = reinterpret_cast<TDestroyClassInstance>(dlsym(handle_, "_DestroyClassInstance"));
    if (create_ == nullptr || destroy_ == nullptr) throw std::runtime_error("exports missing");
    bus_ = create_();
  }
  ~LoadedBus() {
    destroy_(bus_);
    dlclose(handle_);
  }
  LoadedBus(const LoadedBus&) = delete;
  LoadedBus& operator=(const LoadedBus&) = delete;

  TKryMSBus& operator*() { return *bus_; }
  TKryMSBus* operator->() { return bus_; }

 private:
  void* handle_;
  TCreateClassInstance create_ = nullptr;
  TDestroyClassInstance destroy_ = nullptr;
  TKryMSBus* bus_ = nullptr;
};

}  // namespace krymsbus::testing
