#include "version_record.h"

#if !defined(KRYMSBUS_VERSION_MAJOR) || !defined(KRYMSBUS_VERSION_MINOR) || \
    !defined(KRYMSBUS_VERSION_RELEASE) || !defined(KRYMSBUS_VERSION_BUILD)
#error "the build must give the library's four version numbers"
#endif

namespace krymsbus {
namespace {

constexpr std::uint32_t kMostSignificant = (KRYMSBUS_VERSION_MAJOR << 16) | KRYMSBUS_VERSION_MINOR;
constexpr std::uint32_t kLeastSignificant =
    (KRYMSBUS_VERSION_RELEASE << 16) | KRYMSBUS_VERSION_BUILD;

// In a section of its own, so that the record can be read from the file too.
[[gnu::section(".krymsbus.version"), gnu::used]] const VersionRecord kRecord = {
    kMostSignificant, kLeastSignificant, kMostSignificant, kLeastSignificant,
    "KRY MultiSlave Bus Protocol"};

}  // namespace

const VersionRecord& OwnVersionRecord() { return kRecord; }

}  // namespace krymsbus
