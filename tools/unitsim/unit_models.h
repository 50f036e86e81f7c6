// Model numbers of the unit kinds, as the units report them.
#pragma once

#include <cstdint>

namespace unitsim {

enum Model : std::uint16_t {
  kBootLoaderModel = 0,
  kController = 256,
  kPowerUnit = 257,
  kSensorUnit = 258,
  kDosingPumpUnit = 259,
  kSmsModule = 260,
  kDimmableLightModule = 261,
  kEthernetModule = 262,
  kDimmablePumpModule = 263,
};

}  // namespace unitsim
