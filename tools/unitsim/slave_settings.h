// What the PC side has set on the slave side of the pseudo-terminal; read,
// never written.
#pragma once

#include <cstdint>
#include <optional>

namespace unitsim {

struct SlaveSettings {
  std::uint32_t baudRate = 0;  // output rate, also for rates set with BOTHER
  bool echoes = false;         // still the cooked line a new terminal starts with
};

std::optional<SlaveSettings> readSlaveSettings(int slaveFd);

}  // namespace unitsim
