/*
 * Works out on which side of its reference each sensor programme stands and turns that into
 * requests on the power units' outputs. EvaluateSensorPrograms clears the old requests, then takes
 * the programmes in index order through value, reference, lock and state before outputs are asked.
 * The run records carry state from one call to the next, which is what hysteresis, hold times and
 * limits rely on.
 */
#include "sensor_programs.h"

#include <algorithm>

#include "output_program_locks.h"
#include "output_reference.h"
#include "output_state.h"

namespace reefdesk::cache {

namespace {

constexpr int kSensorMask = 0x7F;
constexpr int kCurveFlag = 0x80;
constexpr int kProgramMask = 0x3F;
constexpr int kAboveBandFlag = 0x40;
constexpr std::uint8_t kInactive = 0;
constexpr std::uint8_t kBelowBand = 1;  // or a digital input at its reference
constexpr std::uint8_t kAboveBand = 2;

class TSensorProgramRun {
 public:
  TSensorProgramRun(TStatusCache& cache, const TSensorProgramInputs& inputs, bool& statusChanged)
      : FCache(cache),
        FInputs(inputs),
        FLocks(cache.OutputProgramLocks),
        FStatusChanged(statusChanged) {}

  void Evaluate(int program) {
    const TOutputProgram& row = FInputs.Programs[static_cast<std::size_t>(program)];
    const int sensor = row.SensorControl & kSensorMask;
    // This and the two exits below end the run but leave a latch in place, since SetProgramState
    // does not touch Locked.
    if (sensor >= static_cast<int>(FInputs.Sensors.size())) return SetState(program, kInactive);
    const std::optional<int> value = SensorValue(sensor);
    if (!value) return SetState(program, kInactive);
    std::optional<int> reference = row.Reference;
    if ((row.SensorControl & kCurveFlag) != 0) reference = FInputs.ReferenceCurve(row.Reference);
    if (!reference) return SetState(program, kInactive);
    // Asked before the state is worked out: a latched programme has its State set to 0 and must
    // leave here without asking any output.
    if (FLocks.IsLocked(program, row.TimeLimit, FInputs.Now, FStatusChanged)) return;

    const TProgramSensor& kind = FInputs.Sensors[static_cast<std::size_t>(sensor)];
    TOutputProgramLock& lock = FCache.OutputProgramLocks[static_cast<std::size_t>(program)];
    const std::uint8_t state = kind.Digital ? DigitalState(row, lock, *value, *reference)
                                            : AnalogueState(row, lock, *value, *reference);
    // The new state was derived from the previous one still in the record, so it is stored only
    // now. StartsActing has to follow, because a new run gets its StartTick and an empty
    // ActionTick here.
    SetState(program, state);
    if (state == kInactive || !StartsActing(row, lock, kind)) return;
    AskOutputs(program, state, kind.Priority);
  }

 private:
  void SetState(int program, std::uint8_t state) {
    FLocks.SetProgramState(program, state, FInputs.Now);
  }

  std::optional<int> SensorValue(int sensor) const {
    if (static_cast<std::size_t>(sensor) >= FCache.SensorStatus.size()) return std::nullopt;
    const int value = FCache.SensorStatus[static_cast<std::size_t>(sensor)].Value;
    if (value < kLowestValidSensorValue) return std::nullopt;
    return value;
  }

  // At its reference the input is active; away from it the programme stays
  // active DeltaMin seconds from when it began to act.
  std::uint8_t DigitalState(const TOutputProgram& row, const TOutputProgramLock& lock, int value,
                            int reference) const {
    if (value == reference) return kBelowBand;
    // With DeltaMin 10 and an action tick of 50000 the programme holds up to 60000 and ends at
    // 60001. Without an action tick nothing is held.
    const bool holding =
        lock.ActionTick && FInputs.Now - *lock.ActionTick <= std::int64_t{row.DeltaMin} * 1000;
    return holding ? kBelowBand : kInactive;
  }

  // A band around the reference, with the side the programme acts on moved
  // to the reference itself while it acts.
  static std::uint8_t AnalogueState(const TOutputProgram& row, const TOutputProgramLock& lock,
                                    int value, int reference) {
    // With reference 250 and DeltaMax 5, state 2 begins at 256, lasts down to 251 and ends at 250,
    // so a value wavering near 255 does not switch the programme on and off.
    const int high = lock.State == kAboveBand ? reference : reference + row.DeltaMax;
    const int low = lock.State == kBelowBand ? reference : reference - row.DeltaMin;
    if (value > high) return kAboveBand;
    if (value < low) return kBelowBand;
    return kInactive;
  }

  // Whether the active programme acts now; the first cycle it does marks the
  // tick its time limit counts from.
  bool StartsActing(const TOutputProgram& row, TOutputProgramLock& lock,
                    const TProgramSensor& kind) const {
    if (lock.ActionTick) return true;
    // Leaving the reference during this wait ends the run, as no action tick holds it yet, and the
    // delay then starts over. With DeltaMax 5 and a start at 20000 the programme can act from
    // 25000.
    if (FInputs.FirmwareAbove700 && kind.Digital &&
        FInputs.Now - lock.StartTick < std::int64_t{row.DeltaMax} * 1000) {
      return false;
    }
    lock.ActionTick = FInputs.Now;
    return true;
  }

  void AskOutputs(int program, std::uint8_t state, int priority) {
    for (const TProgramOutput& output : FInputs.Outputs) {
      // A Program value of 0xC3 belongs to programme 3 and has the above-band bit set.
      if ((output.Program & kProgramMask) != program) continue;
      const auto reference = static_cast<std::uint8_t>(output.Output);
      TPowerUnitStatus* unit = PowerUnit(encodings::OutputReferenceUnit(reference));
      if (unit == nullptr) {
        SetState(program, kInactive);
        continue;
      }
      const auto outlet = static_cast<std::size_t>(encodings::OutputReferenceOutput(reference));
      if (outlet >= unit->ProgramStates.size()) continue;
      const std::uint8_t side = (output.Program & kAboveBandFlag) != 0 ? kAboveBand : kBelowBand;
      int& asked = unit->ProgramStates[outlet];
      // The comparison is strict, so between equal priorities the programme evaluated first keeps
      // the output.
      if (encodings::OutputStateCode(asked) < priority && state == side) {
        asked = encodings::MakeOutputState(priority, encodings::IsOutputOn(output.Program));
      }
    }
  }

  TPowerUnitStatus* PowerUnit(int unitIndex) {
    // Searched by UnitIndex because the list skips units not on the bus: with only entries 0 and 2
    // present, entry 2 sits at position 1.
    const auto unit = std::find_if(
        FCache.PowerUnitStatus.begin(), FCache.PowerUnitStatus.end(),
        [unitIndex](const TPowerUnitStatus& status) { return status.UnitIndex == unitIndex; });
    return unit != FCache.PowerUnitStatus.end() ? &*unit : nullptr;
  }

  TStatusCache& FCache;
  const TSensorProgramInputs& FInputs;
  TOutputProgramLocks FLocks;
  bool& FStatusChanged;
};

}  // namespace

void EvaluateSensorPrograms(TStatusCache& cache, const TSensorProgramInputs& inputs,
                            bool& statusChanged) {
  if (cache.PowerUnitStatus.empty()) return;
  // AskOutputs only replaces a request with one of higher priority, so requests left from the last
  // cycle would outlive their programmes.
  for (TPowerUnitStatus& unit : cache.PowerUnitStatus) {
    std::fill(unit.ProgramStates.begin(), unit.ProgramStates.end(), 0);
  }
  // Evaluate indexes both lists unchecked, so the shorter one sets the bound.
  const std::size_t programs = std::min(inputs.Programs.size(), cache.OutputProgramLocks.size());
  TSensorProgramRun run(cache, inputs, statusChanged);
  for (std::size_t program = 0; program < programs; ++program) {
    run.Evaluate(static_cast<int>(program));
  }
}

}  // namespace reefdesk::cache
