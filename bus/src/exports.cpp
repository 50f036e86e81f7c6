// The library's three exports.
#include <krymsbus/krymsbus.h>

#include <memory>
#include <new>

#include "line/port_table.h"
#include "line/system_clock.h"
#include "protocol/bus_protocol.h"
#include "version_record.h"

namespace {

// The clock goes to the ports and the protocol alike, so both tell the same time.
krymsbus::SystemClock systemClock;
krymsbus::SystemSleeper systemSleeper;

}  // namespace

extern "C" {

krymsbus::TKryMSBus* _CreateClassInstance() {
  try {
    return new krymsbus::TKryMSBusProtocol(std::make_unique<krymsbus::SerialPorts>(systemClock),
                                           systemClock, systemSleeper);
  } catch (const std::bad_alloc&) {
    // Running out of memory reaches the caller as null, not as an exception.
    return nullptr;
  }
}

void _DestroyClassInstance(krymsbus::TKryMSBus* bus) {
  // The interface's destructor is protected, so the delete needs the concrete type; null does
  // nothing.
  delete static_cast<krymsbus::TKryMSBusProtocol*>(bus);
}

int _GetDLLVersion(krymsbus::TFileVersionData* version) {
  if (version == nullptr) return 0;
  const krymsbus::VersionRecord& record = krymsbus::OwnVersionRecord();
  // The high 16 bits come first: 0x00020005 gives Major 2 and Minor 5.
  version->Major = static_cast<std::int32_t>(record.FileVersionMS >> 16);
  version->Minor = static_cast<std::int32_t>(record.FileVersionMS & 0xFFFF);
  version->Release = static_cast<std::int32_t>(record.FileVersionLS >> 16);
  version->Build = static_cast<std::int32_t>(record.FileVersionLS & 0xFFFF);
  return 1;
}

}  // extern "C"
