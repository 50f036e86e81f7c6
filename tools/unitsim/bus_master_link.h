// What the controller's commands need from its bus master role.
#pragma once

#include <cstdint>
#include <optional>

#include "frame_codec.h"

namespace unitsim {

class BusMasterLink {
 public:
  virtual ~BusMasterLink() = default;
  // Command 12 from the guest: the guest hands the bus back.
  virtual bool releaseBus(std::uint8_t guestAddress, std::uint16_t guestId) = 0;
  // Command 14 from the guest: total count, then a page of triples from `listed` on.
  virtual std::optional<Bytes> deviceListPage(std::uint8_t guestAddress, std::uint16_t guestId,
                                              std::uint8_t listed) = 0;
  // Command 15 to the controller while it runs the bus: it restarts its bus
  // cycle, so a guest has to join again; true when that happens.
  virtual bool restartBusAfterStore() = 0;
};

}  // namespace unitsim
