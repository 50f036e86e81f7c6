// Making the status cache at connect from what the controller's tables say
// of the system. The data module reads the tables; this decides the shape
// and the first values of every record.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "status_cache.h"

namespace reefdesk::cache {

// A DefinizioneCiabatte entry whose unit is on the bus.
struct TPowerUnitShape {
  int UnitIndex = 0;
  int Outputs = 0;
};

// A DefinizioneDimmerLuce entry: its counts and on/off channel bits from
// NumeroUsciteDimmerLuce; all 0 for a unit that is not on the bus or could
// not be selected.
struct TDimmerLightShape {
  int Channels = 0;
  int Moons = 0;
  int OnOffChannels = 0;  // bit c: channel c is on/off
};

// The complex programmes' items. A counter list is there when its item is
// defined; a counter missing from a shorter list reads 0.
struct TComplexProgramShape {
  int Programs = 0;  // elements of TempoProgrammiComplessi
  std::optional<std::vector<int>> ActivationCounters;
  std::optional<int> DosingRows;  // rows of PompeProgrammiComplessi, when defined
  std::optional<std::vector<int>> DosingCounters;
  std::optional<int> AlarmRows;  // rows of UsciteProgrammiComplessi, when defined
};

struct TStatusCacheShape {
  std::vector<TPowerUnitShape> PowerUnits;
  int OutputPrograms = 0;  // entries of ProgrammiUscite
  // None without complex programmes.
  std::optional<TComplexProgramShape> Complex;
  int Sensors = 0;  // entries of DefinizioneSensori
  // Per entry of each table (empty when the table is not defined, loaded or
  // has no entries): pumps of a dosing-pump or dimmable-pump unit, 0 for a
  // unit not on the bus.
  std::vector<int> PumpUnits;
  std::vector<TDimmerLightShape> DimmerLights;
  std::vector<int> DimmerPumps;
  // The seeded complex-programme ticks count back from here.
  std::int64_t ConnectTick = 0;
};

TStatusCache BuildStatusCache(const TStatusCacheShape& shape);

}  // namespace reefdesk::cache
