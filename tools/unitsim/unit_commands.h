// Requests of type 0: the commands a unit running its application knows.
#pragma once

#include <span>

#include "bus_master_link.h"
#include "reply.h"
#include "unit.h"

namespace unitsim {

// `parameters` are the bytes after the type: the command, then its data.
// `master` is the controller's bus master role, null for other units or when
// the controller does not run the bus.
Reply answerCommand(Unit& unit, std::span<const std::uint8_t> parameters, BusMasterLink* master);

// Commands that the application and the boot loader both know (device
// information, buffer length, baud rate, echo mode); nothing for others.
std::optional<Reply> answerLineCommand(Unit& unit, std::uint8_t command,
                                       std::span<const std::uint8_t> data);

}  // namespace unitsim
