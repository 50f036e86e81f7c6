// The unit's boot loader: it answers at the unit's address as model 0,
// receives a firmware image line by line and returns to the application.
#pragma once

#include <span>

#include "reply.h"
#include "unit.h"

namespace unitsim {

// The unit restarts into its boot loader: a new session is needed.
void enterBootLoaderNow(Unit& unit);

// Requests while the boot loader runs; `type` is the request type and
// `parameters` the bytes after it.
Reply answerBootLoaderRequest(Unit& unit, std::uint8_t type,
                              std::span<const std::uint8_t> parameters);

}  // namespace unitsim
