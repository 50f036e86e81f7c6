// The Ethernet module as the pages reach it: selected, and sent a command.
#include "hydro_data_module.h"

namespace reefdesk {

bool THydroDataModule::SelectEthernetModule() {
  return HasEthernetModule() &&
         ModuloEthernet->SelectIfValidAddress(EthernetModuleTable().Address(0));
}

std::optional<std::vector<std::uint8_t>> THydroDataModule::SendEthernetModuleCommand(
    const commands::CommandRequest& request) {
  if (!SelectEthernetModule()) return std::nullopt;
  return KryMsConnection->SendCommand(ModuloEthernet, request);
}

}  // namespace reefdesk
