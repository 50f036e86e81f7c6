// Which units a full poll cycle reads. Every cycle reads the next analogue
// sensor and one power unit; a one-second cycle reads all digital inputs
// instead of an analogue sensor, and one unit of each pump and dimmer kind;
// the modules are checked when their countdowns run out. The schedule holds
// the rotation positions and countdowns between cycles; it reads no bus.
//
// Ticks are signed 64-bit milliseconds and are compared by difference, so
// the schedule holds over any span of the tick count.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace reefdesk::poll {

// Cycles between two checks of a module, the checking cycle not counted.
constexpr int kModuleCheckCycles = 10;
// A one-second cycle comes when more than this has passed since the last.
constexpr std::int64_t kOneSecondMs = 1000;

// One entry of DefinizioneSensori as the schedule sees it.
struct TScheduledSensor {
  bool Digital = false;  // a level or digital input (kinds 5, 7, 8)
  bool OnBus = false;    // its unit's address is below the slave count
};

// The system the schedule rotates over: one flag per table entry, true when
// the entry's unit is on the bus.
struct TPollSystem {
  std::vector<TScheduledSensor> Sensors;
  std::vector<bool> PowerUnits;  // on the bus and selectable
  std::vector<bool> PumpUnits;
  std::vector<bool> DimmerLightUnits;
  std::vector<bool> DimmerPumpUnits;
};

// The rotation positions, pass flags, module countdowns and ticks that carry
// from one cycle to the next.
struct TPollState {
  std::int64_t LastSecondTick = 0;
  std::int64_t LastResyncTick = 0;
  std::int64_t ResyncPeriod = 20000;
  int SensorIndex = 0;
  int PowerUnitIndex = 0;
  int PumpUnitIndex = 0;
  int DimmerLightIndex = 0;
  int DimmerPumpIndex = 0;
  bool SensorPassDone = false;
  bool DimmerLightPassDone = false;
  int EthernetCountdown = 0;
  int SmsCountdown = 0;
};

// What one cycle does, in the order the cycle does it.
struct TPollPlan {
  bool Resync = false;
  bool OneSecond = false;
  std::vector<int> Sensors;  // entries of DefinizioneSensori to read
  // The units to read; none when the kind has no unit to read this cycle.
  std::optional<int> PumpUnit;
  std::optional<int> DimmerLightUnit;
  std::optional<int> DimmerPumpUnit;
  std::optional<int> PowerUnit;
  bool EthernetCheck = false;
  bool SmsCheck = false;
};

// The clock resync is due (more than a period since the last).
bool IsResyncDue(const TPollState& state, std::int64_t now);
// The next rotation position; 0 for a kind without entries.
int NextRotation(int index, int count);
// Takes a module check when the countdown has run out (and starts it again),
// else counts it down.
bool TakeModuleCheck(int& countdown);

// Plans the cycle that starts at tick now and advances the state past it.
// The resync itself is the caller's: it sets LastResyncTick when it succeeds.
TPollPlan PlanPollCycle(TPollState& state, const TPollSystem& system, std::int64_t now);

}  // namespace reefdesk::poll
