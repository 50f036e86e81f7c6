// The three exports of the fake bus built as a shared library. The version's
// Major and whether the version export exists are chosen at build time, so
// that the connection can be shown a library it must refuse.
#include "fake_bus.h"

#define FAKE_BUS_EXPORT __attribute__((visibility("default")))

extern "C" {

FAKE_BUS_EXPORT krymsbus::TKryMSBus* _CreateClassInstance() { return new reefdesk::test::TFakeBus; }

FAKE_BUS_EXPORT void _DestroyClassInstance(krymsbus::TKryMSBus* bus) {
  delete static_cast<reefdesk::test::TFakeBus*>(bus);
}

#ifndef FAKE_BUS_WITHOUT_VERSION
FAKE_BUS_EXPORT int _GetDLLVersion(krymsbus::TFileVersionData* version) {
  if (version == nullptr) return 0;
  *version = {FAKE_BUS_MAJOR, 5, 0, 82};
  return 1;
}
#endif
}
