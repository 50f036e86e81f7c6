/*
 * Builds a fresh cache from the counts in the shape, giving the lists their lengths and first
 * values. The power units also decide whether there are any programme locks, while complex
 * programmes are seeded from the controller's counters relative to the connect tick. The result is
 * returned by value and keeps no tie to the shape.
 */
#include "status_cache_builder.h"

#include <algorithm>

#include "complex_run_state.h"
#include "output_state.h"

namespace reefdesk::cache {

namespace {

std::size_t Size(int count) { return static_cast<std::size_t>(std::max(count, 0)); }

int CounterAt(const std::vector<int>& counters, int index) {
  return static_cast<std::size_t>(index) < counters.size()
             ? counters[static_cast<std::size_t>(index)]
             : 0;
}

void BuildPowerUnits(const TStatusCacheShape& shape, TStatusCache& cache) {
  int maxOutputs = 0;
  // The largest count is needed before any unit is built, as all units get lists of that length:
  // units with 4 and 8 outputs both get 8 elements.
  for (const TPowerUnitShape& unit : shape.PowerUnits)
    maxOutputs = std::max(maxOutputs, unit.Outputs);
  // Without outputs there are no power unit records and no locks either, whatever OutputPrograms
  // says.
  if (maxOutputs == 0) return;
  cache.MaxOutputs = maxOutputs;
  for (const TPowerUnitShape& unit : shape.PowerUnits) {
    TPowerUnitStatus& status = cache.PowerUnitStatus.emplace_back();
    status.ProgramStates.assign(Size(maxOutputs), 0);
    status.BlackoutStates.assign(Size(maxOutputs), 0);
    status.ExtraStates.assign(Size(maxOutputs), 0);
    status.PolledStates.assign(Size(maxOutputs), encodings::kStateNotRead);
    status.UnitIndex = unit.UnitIndex;
  }
  cache.OutputProgramLocks.resize(Size(shape.OutputPrograms));
}

void BuildComplexPrograms(const TComplexProgramShape& shape, std::int64_t connectTick,
                          TStatusCache& cache) {
  for (int program = 0; program < shape.Programs; ++program) {
    // Without a counter list the state is the default, idle with no ticks. A list that is merely
    // too short still goes through the conversion, with 0.
    cache.ComplexStates.push_back(
        shape.ActivationCounters
            ? ComplexStateFromCounter(CounterAt(*shape.ActivationCounters, program), connectTick)
            : TComplexProgramState{});
  }
  for (int row = 0; row < shape.DosingRows.value_or(0); ++row) {
    cache.ComplexCounters.push_back(
        shape.DosingCounters
            ? ComplexCounterFromSeconds(CounterAt(*shape.DosingCounters, row), connectTick)
            : TComplexCounter{});
  }
  cache.ComplexAlarms.resize(Size(shape.AlarmRows.value_or(0)));
}

TDimmerLightStatus DimmerLightStatus(const TDimmerLightShape& shape) {
  TDimmerLightStatus status;
  status.ChannelFlags.assign(Size(shape.Channels), 0);
  status.ChannelProgramLevels.assign(Size(shape.Channels), 0);
  status.ChannelLevels.assign(Size(shape.Channels), 0);
  for (int channel = 0; channel < shape.Channels; ++channel) {
    // The bound keeps the shift within a 32-bit int and off its sign bit. OnOffChannels 5 marks
    // channels 0 and 2.
    const bool onOff = channel < 31 && ((shape.OnOffChannels >> channel) & 1) != 0;
    status.ChannelOnOff.push_back(onOff ? 1 : 0);
  }
  status.MoonFlags.assign(Size(shape.Moons), 0);
  status.MoonProgramLevels.assign(Size(shape.Moons), 0);
  status.MoonLevels.assign(Size(shape.Moons), 0);
  return status;
}

}  // namespace

TStatusCache BuildStatusCache(const TStatusCacheShape& shape) {
  TStatusCache cache;
  BuildPowerUnits(shape, cache);
  if (shape.Complex) BuildComplexPrograms(*shape.Complex, shape.ConnectTick, cache);
  // New sensors hold kSensorValueNone, which lies below the lowest valid reading, so their
  // programmes stay inactive until a valid value is stored.
  cache.SensorStatus.resize(Size(shape.Sensors));
  // A unit with 0 pumps still gets an entry, with empty lists, so positions here match those in
  // the table.
  for (const int pumps : shape.PumpUnits) {
    cache.PumpUnitStatus.push_back({std::vector<int>(Size(pumps), 0)});
  }
  for (const TDimmerLightShape& unit : shape.DimmerLights) {
    cache.DimmerLightStatus.push_back(DimmerLightStatus(unit));
  }
  for (const int pumps : shape.DimmerPumps) {
    TDimmerPumpStatus& status = cache.DimmerPumpStatus.emplace_back();
    status.States.assign(Size(pumps), 0);
    status.ProgramLevels.assign(Size(pumps), 0);
    status.Levels.assign(Size(pumps), 0);
  }
  return cache;
}

}  // namespace reefdesk::cache
