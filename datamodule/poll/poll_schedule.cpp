#include "poll_schedule.h"

namespace reefdesk::poll {

namespace {

// The sensors of one cycle: in a one-second cycle every digital input on the
// bus, else the next analogue sensor on the bus. The rotation visits every
// entry at most once; a wrap outside one-second cycles completes a pass.
void PlanSensors(TPollState& state, const TPollSystem& system, TPollPlan& plan) {
  const int count = static_cast<int>(system.Sensors.size());
  for (int visit = 0; visit < count; ++visit) {
    const int sensor = state.SensorIndex;
    state.SensorIndex = NextRotation(sensor, count);
    // With one sensor the rotation wraps onto itself: that too ends a pass.
    if (!plan.OneSecond && state.SensorIndex <= sensor) state.SensorPassDone = true;
    const TScheduledSensor& entry = system.Sensors[static_cast<std::size_t>(sensor)];
    if (!entry.OnBus || entry.Digital != plan.OneSecond) continue;
    plan.Sensors.push_back(sensor);
    if (!plan.OneSecond) return;
  }
}

// The unit at the rotation's position when it is on the bus; the position
// steps on either way.
std::optional<int> TakeUnit(int& index, const std::vector<bool>& units) {
  const int count = static_cast<int>(units.size());
  if (count == 0) return std::nullopt;
  const int unit = index < count ? index : 0;
  index = NextRotation(unit, count);
  return units[static_cast<std::size_t>(unit)] ? std::optional<int>(unit) : std::nullopt;
}

// The first power unit on the bus from the rotation's position on, visiting
// each entry at most once.
std::optional<int> TakePowerUnit(int& index, const std::vector<bool>& units) {
  for (std::size_t visit = 0; visit < units.size(); ++visit) {
    if (std::optional<int> unit = TakeUnit(index, units)) return unit;
  }
  return std::nullopt;
}

}  // namespace

bool IsResyncDue(const TPollState& state, std::int64_t now) {
  return now - state.LastResyncTick > state.ResyncPeriod;
}

int NextRotation(int index, int count) { return count > 0 ? (index + 1) % count : 0; }

bool TakeModuleCheck(int& countdown) {
  if (countdown != 0) {
    --countdown;
    return false;
  }
  countdown = kModuleCheckCycles;
  return true;
}

TPollPlan PlanPollCycle(TPollState& state, const TPollSystem& system, std::int64_t now) {
  TPollPlan plan;
  plan.Resync = IsResyncDue(state, now);
  if (now - state.LastSecondTick > kOneSecondMs) {
    plan.OneSecond = true;
    state.LastSecondTick = now;
  }
  if (state.SensorIndex >= static_cast<int>(system.Sensors.size())) state.SensorIndex = 0;
  PlanSensors(state, system, plan);
  if (plan.OneSecond) {
    plan.PumpUnit = TakeUnit(state.PumpUnitIndex, system.PumpUnits);
    const int lightBefore = state.DimmerLightIndex;
    plan.DimmerLightUnit = TakeUnit(state.DimmerLightIndex, system.DimmerLightUnits);
    if (!system.DimmerLightUnits.empty() && state.DimmerLightIndex <= lightBefore) {
      state.DimmerLightPassDone = true;
    }
    plan.DimmerPumpUnit = TakeUnit(state.DimmerPumpIndex, system.DimmerPumpUnits);
  }
  plan.PowerUnit = TakePowerUnit(state.PowerUnitIndex, system.PowerUnits);
  plan.EthernetCheck = TakeModuleCheck(state.EthernetCountdown);
  plan.SmsCheck = TakeModuleCheck(state.SmsCountdown);
  return plan;
}

}  // namespace reefdesk::poll
