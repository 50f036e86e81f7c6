// Raw commands and firmware downloads to the selected unit.
#include "connection/kry_ms_connection.h"
#include "datamodel/device.h"

namespace reefdesk {

bool TMsDevice::SendCommand(unsigned char command, unsigned char* buffer, int* length,
                            int capacity) {
  // Fails for a virtual device too, since RefreshConnectionObject finds no connection for it.
  if (!RefreshConnectionObject()) return false;
  UpdateSelectedDevice();
  return FConnection->SendCommand(this, command, buffer, length, capacity);
}

std::optional<std::vector<std::uint8_t>> TMsDevice::SendCommand(
    const commands::CommandRequest& request) {
  // The empty optional stands for a missing connection as well as for whatever failure the
  // connection reports that way.
  if (!RefreshConnectionObject()) return std::nullopt;
  UpdateSelectedDevice();
  return FConnection->SendCommand(this, request);
}

bool TMsDevice::SendNMTCommand(int command) {
  // Unlike SendCommand, this does not call UpdateSelectedDevice first; the connection gets the
  // device itself.
  return RefreshConnectionObject() && FConnection->SendNMTCommand(this, command);
}

int TMsDevice::UpgradeFirmware(krymsbus::TStream* image, bool resync,
                               const TUpgradeProgress& progress) {
  UpdateSelectedDevice();
  // Without a connection the image is not touched and progress is not called.
  if (!RefreshConnectionObject()) return kUpgradeNotConnected;
  return FConnection->UpgradeFirmware(image, resync, progress);
}

int TMsDevice::UpgradeFirmware(const std::string& fileNameOrText, bool resync,
                               const TUpgradeProgress& progress) {
  UpdateSelectedDevice();
  if (!RefreshConnectionObject()) return kUpgradeNotConnected;
  // The string is passed on as it is; telling a file name from text is left to the connection.
  return FConnection->UpgradeFirmware(fileNameOrText, resync, progress);
}

}  // namespace reefdesk
