// Boot mode: the line's boot baud rate and boot echo, with the device told
// of each change before the port follows.
#include "protocol/bus_protocol.h"

namespace krymsbus {

bool TKryMSBusProtocol::GetBootMode() noexcept { return BootModeFlag(); }

bool TKryMSBusProtocol::SetBootMode(bool on) noexcept {
  if (BootModeFlag() == on) return true;
  const bool rateDiffers = GetBootBaudRate() != GetBaudRate();
  if (!on) {
    downloading_ = false;
    SetBootModeFlag(false);
    return !rateDiffers || SetBaudRate(GetBaudRate());
  }
  const int echoType = current_ != nullptr ? current_->EchoType : 0;
  const bool bootEcho = GetBootEcho();
  bool echoSet = true;
  if (echoType == 2 && bootEcho) {
    echoSet = ChangeEchoMode(true);
  } else if (echoType == 1 && !bootEcho) {
    echoSet = ChangeEchoMode(false);
  } else if (echoType == 0 && bootEcho != GetEcho()) {
    echoSet = ChangeEchoMode(bootEcho);
  }
  if (!echoSet) return false;
  SetBootModeFlag(true);
  return !rateDiffers || ChangeBaudRate(GetBootBaudRate());
}

}  // namespace krymsbus
