// Firmware download from firmware line files, and boot mode.
//
// The download is not built yet: it reports result 1 (no current device or
// not connected), which holds for an object that cannot join the bus.
#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr int kDownloadNotConnected = 1;

}  // namespace

bool TKryMSBusProtocol::SetBootMode(bool) noexcept { return false; }

bool TKryMSBusProtocol::GetBootMode() noexcept { return BootModeFlag(); }

int TKryMSBusProtocol::UpgradeFirmware(char*, bool, TUpgradeCallBack, void*) noexcept {
  return kDownloadNotConnected;
}

int TKryMSBusProtocol::UpgradeFirmware(TStream*, bool, TUpgradeCallBack, void*) noexcept {
  return kDownloadNotConnected;
}

}  // namespace krymsbus
