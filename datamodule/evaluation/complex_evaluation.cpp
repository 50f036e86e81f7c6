/*
 * Runs the complex programmes once over the status cache. EvaluatePrograms groups the table rows
 * by programme, then takes each programme through its free-slot, lock, validity-window and
 * condition checks. One that passes them all is active and asks for output states, alarms and
 * dimmer levels in the cache, while its doses are returned in the outcome. Run state, wait starts
 * and dose counters live in the cache and carry over from one pass to the next, so repeated passes
 * must work on the same cache.
 */
#include "complex_evaluation.h"

#include <algorithm>

#include "complex_run_state.h"
#include "day_times.h"
#include "output_reference.h"
#include "output_state.h"
#include "relation_fields.h"

namespace reefdesk::evaluation {

namespace {

// The numbered fields of a time condition (programs::GetRelationField).
constexpr int kTimeStartNumber = 6;
constexpr int kTimeEndNumber = 7;
constexpr int kTimeStartDayNumber = 8;
constexpr int kTimeRepeatNumber = 9;

// The least priority a programme gets from a time condition that holds. Priorities end up in the
// seven code bits of an output state, so they must stay below 128.
constexpr int kTimeConditionPriority = 20;
// An asked level is one int: the mode in bits 8-15, the level in bits 0-7. Comparing modes
// therefore needs the shift first.
constexpr int kLevelModeShift = 8;
constexpr int kLevelMask = 0xFF;

int RelationField(programs::TProgramRowTable& conditions, int row, int number) {
  programs::TTableRelationRow condition(conditions, row);
  return static_cast<int>(programs::GetRelationField(condition, number));
}

// Rows of each programme: of one kind and model in a table shared with the
// function keys, else every row the programme field names.
std::vector<std::vector<int>> RowsByProgram(programs::TProgramRowTable& table, int programs,
                                            programs::TRowKind kind = {}) {
  return programs::TComplexProgramRows(table, programs, kind).RowsByProgram();
}

// The program must be below the count the rows were grouped for; the index is not checked.
const std::vector<int>& RowsOf(const std::vector<std::vector<int>>& rows, int program) {
  return rows[static_cast<std::size_t>(program)];
}

// Asks every element `element` names (kAllOutputs: all of them) for the
// level, where no level of the programmes' mode or a higher one is asked.
void AskLevel(std::vector<int>& levels, int element, int level) {
  const int asked = (kComplexProgramLevelMode << kLevelModeShift) | (level & kLevelMask);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (element != encodings::kAllOutputs && static_cast<int>(i) != element) continue;
    // Once written, an element carries the programmes' mode, so the first row to ask for it wins
    // and later rows or programmes cannot replace the level. A level still standing from an
    // earlier pass blocks a new one in the same way.
    if (((levels[i] >> kLevelModeShift) & kLevelMask) < kComplexProgramLevelMode) levels[i] = asked;
  }
}

// The dimmer rows ask the levels of their units' channels or pumps; a row
// naming a unit the cache lacks asks nothing.
template <typename TUnitStatus>
void AskDimmers(programs::TProgramRowTable& table, const std::vector<int>& rows,
                std::vector<TUnitStatus>& units, std::vector<int> TUnitStatus::*levels) {
  for (int row : rows) {
    const auto reference = static_cast<std::uint8_t>(table.Get(row, dmUnitAndOutput));
    // A reference of 0x2F gives unit entry 2 and output 15, which AskLevel takes as all of that
    // unit's elements.
    const auto unit = static_cast<std::size_t>(encodings::OutputReferenceUnit(reference));
    if (unit >= units.size()) continue;
    AskLevel(units[unit].*levels, encodings::OutputReferenceOutput(reference),
             table.Get(row, dmLevel));
  }
}

}  // namespace

// The clock is converted once, so every condition in a pass is tested against the same moment.
// FMoment stays empty when the clock is no date.
TComplexProgramEvaluator::TComplexProgramEvaluator(TStatusCache& cache,
                                                   const TComplexProgramInputs& inputs)
    : FCache(cache), FInputs(inputs), FMoment(ControllerMomentOf(inputs.ControllerClock)) {}

// The shorter of the two lists sets the count, so a program below it is a valid index into both
// the times and the states.
int TComplexProgramEvaluator::Programs() const {
  return static_cast<int>(std::min(FInputs.ProgramTimes.size(), FCache.ComplexStates.size()));
}

TComplexProgramState& TComplexProgramEvaluator::State(int program) {
  return FCache.ComplexStates[static_cast<std::size_t>(program)];
}

TComplexOutcome TComplexProgramEvaluator::EvaluatePrograms() {
  FOutcome = {};
  // Alarms are rebuilt in each pass: one whose programme no longer holds disappears because
  // nothing asks for it again.
  for (TComplexAlarm& alarm : FCache.ComplexAlarms) alarm = {};
  const int programs = Programs();
  const TComplexProgramTables& tables = FInputs.Tables;
  const auto conditions = RowsByProgram(tables.Conditions, programs);
  const auto outputs = RowsByProgram(tables.OutputActions, programs);
  const auto doses = RowsByProgram(tables.DosingActions, programs);
  const auto dimmerPumps =
      RowsByProgram(tables.DimmerActions, programs, {kComplexProgramRowKind, kDimmerPumpRowModel});
  const auto dimmerLights =
      RowsByProgram(tables.DimmerActions, programs, {kComplexProgramRowKind, kDimmerLightRowModel});

  for (int program = 0; program < programs; ++program) {
    TComplexProgramState& state = State(program);
    const int time = FInputs.ProgramTimes[static_cast<std::size_t>(program)];
    if (time == programs::kFreeProgramSlot) {
      state.State = crsIdle;
      state.ActivatedTick.reset();
      continue;
    }
    // A locked programme asks for no outputs, doses or levels in this pass, and its conditions are
    // not tested.
    if (cache::IsComplexProgramLocked(FCache.ComplexStates, program,
                                      static_cast<std::uint16_t>(time), FInputs.Now,
                                      FOutcome.StatusChanged)) {
      continue;
    }
    // ActivatedTick can stay here. The window applies only to firmware up to 7.00, where no input
    // wait looks at the tick, and the next activation overwrites it.
    if (!IsInsideValidityWindow(program)) {
      state.State = crsIdle;
      continue;
    }

    bool all = true;
    int priority = 0;
    const std::vector<int>& own = RowsOf(conditions, program);
    for (int row : own) {
      // Rows after the first failing one are not tested, so their waits neither start nor reset in
      // this pass.
      if (!all) break;
      all = EvaluateCondition(row, priority, program);
    }
    // Without conditions `all` would still be true, so the empty check keeps such a programme
    // idle. Clearing the tick also takes back one that HoldsSensorCondition set at the end of a
    // wait when a later row then failed. WaitStart is kept, so a wait already served counts at
    // once while the input goes on holding.
    if (!all || own.empty()) {
      state.State = crsIdle;
      state.ActivatedTick.reset();
      continue;
    }
    // Only the change to active sets the tick. A programme that stays active keeps it, because the
    // minimum on-time and the doses with interval 0 are measured from it.
    if (state.State != crsActive) {
      state.State = crsActive;
      state.WaitStart.reset();
      state.ActivatedTick = FInputs.Now;
      state.ActivatedSlack = 0;
    }
    // Programmes of several conditions win over those of one.
    if (own.size() > 1) ++priority;
    AskOutputs(program, priority, RowsOf(outputs, program));
    GiveDoses(program, RowsOf(doses, program));
    if (FInputs.FirmwareAbove700) {
      AskDimmerPumps(RowsOf(dimmerPumps, program));
      AskDimmerLights(RowsOf(dimmerLights, program));
    }
  }
  return FOutcome;
}

bool TComplexProgramEvaluator::EvaluateCondition(int row, int& priority, int program) {
  programs::TProgramRowTable& conditions = FInputs.Tables.Conditions;
  // Checked before any field is read, since the row indexes the table and the program indexes the
  // cached states.
  if (row < 0 || row >= conditions.Rows() || program < 0 || program >= Programs()) return false;
  if (RelationField(conditions, row, programs::rfSensor) == programs::kTimeCondition) {
    if (!EvaluateTimeCondition(row)) return false;
    priority = std::max(priority, kTimeConditionPriority);
    return true;
  }
  return EvaluateSensorCondition(row, priority, program);
}

bool TComplexProgramEvaluator::IsInsideValidityWindow(int program) const {
  // Without a valid clock the window does not hold a programme back, whereas EvaluateTimeCondition
  // then fails.
  if (FInputs.FirmwareAbove700 || !FMoment) return true;
  if (static_cast<std::size_t>(program) >= FInputs.Windows.size()) return true;
  const programs::TValidityWindow& window = FInputs.Windows[static_cast<std::size_t>(program)];
  // The window is kept in 2-second units, so the seconds are halved: 43201 becomes 21600.
  return InDayWindow(window.Start, window.End, encodings::SecondsToTwoSecondUnits(FMoment->Second));
}

bool TComplexProgramEvaluator::EvaluateTimeCondition(int row) {
  if (!FInputs.FirmwareAbove700 || !FMoment) return false;
  programs::TProgramRowTable& conditions = FInputs.Tables.Conditions;
  const TTimeCondition condition{
      RelationField(conditions, row, kTimeStartNumber),
      RelationField(conditions, row, kTimeEndNumber),
      RelationField(conditions, row, kTimeStartDayNumber),
      static_cast<std::uint16_t>(RelationField(conditions, row, kTimeRepeatNumber))};
  return HoldsTimeCondition(condition, *FMoment);
}

bool TComplexProgramEvaluator::EvaluateSensorCondition(int row, int& priority, int program) {
  programs::TProgramRowTable& conditions = FInputs.Tables.Conditions;
  const int sensor = RelationField(conditions, row, programs::rfSensor);
  if (sensor < 0 || static_cast<std::size_t>(sensor) >= FInputs.Sensors.size() ||
      static_cast<std::size_t>(sensor) >= FCache.SensorStatus.size()) {
    return false;
  }
  const int value = FCache.SensorStatus[static_cast<std::size_t>(sensor)].Value;
  // A reading below the valid range fails the condition outright; compared as a number it could
  // satisfy a "less than".
  if (value < kLowestValidSensorValue) return false;
  const int compare = RelationField(conditions, row, programs::rfCompare);
  std::optional<int> reference = RelationField(conditions, row, programs::rfReference);
  // With the curve flag set, the field is not a raw reference but the argument for ReferenceCurve.
  // If that returns no value, the condition fails.
  if ((compare & programs::kCurveReferenceFlag) != 0)
    reference = FInputs.ReferenceCurve(*reference);
  if (!reference) return false;

  const cache::TProgramSensor& kind = FInputs.Sensors[static_cast<std::size_t>(sensor)];
  const TSensorCondition condition{
      compare, static_cast<std::uint16_t>(RelationField(conditions, row, programs::rfHysteresis)),
      RelationField(conditions, row, programs::rfWait)};
  if (!HoldsSensorCondition(condition, {value, *reference, kind.Digital}, State(program),
                            FInputs.Now, FInputs.FirmwareAbove700)) {
    return false;
  }
  // Raised only once the condition holds, and never lowered, so the programme ends with the
  // highest priority among its conditions.
  priority = std::max(priority, kind.Priority);
  return true;
}

void TComplexProgramEvaluator::AskOutputs(int program, int priority, const std::vector<int>& rows) {
  programs::TProgramRowTable& table = FInputs.Tables.OutputActions;
  for (int row : rows) {
    const int unitIndex = table.Get(row, oaPowerUnit);
    const int asked = table.Get(row, oaOutput);
    // For an alarm row the output field is stored as the alarm's value, in the slot with the row's
    // own number. On firmware up to 7.00 the row goes on to the unit search like any other.
    if (unitIndex == kAlarmAction && FInputs.FirmwareAbove700) {
      if (static_cast<std::size_t>(row) < FCache.ComplexAlarms.size()) {
        FCache.ComplexAlarms[static_cast<std::size_t>(row)] = {program, asked};
      }
      continue;
    }
    // Power units are matched by their UnitIndex, not by their position in the cache.
    const auto unit = std::find_if(
        FCache.PowerUnitStatus.begin(), FCache.PowerUnitStatus.end(),
        [unitIndex](const TPowerUnitStatus& status) { return status.UnitIndex == unitIndex; });
    if (unit == FCache.PowerUnitStatus.end()) continue;
    const auto output = static_cast<std::size_t>(encodings::OutputStateCode(asked));
    if (output >= unit->ProgramStates.size()) continue;
    int& state = unit->ProgramStates[output];
    // Strictly lower, so between equal priorities the programme evaluated first keeps the output.
    // Asking 0x83 at priority 21 writes code 21 with the on bit, 0x95, to output 3.
    if (encodings::OutputStateCode(state) < priority) {
      state = encodings::MakeOutputState(priority, encodings::IsOutputOn(asked));
    }
  }
}

void TComplexProgramEvaluator::GiveDoses(int program, const std::vector<int>& rows) {
  programs::TProgramRowTable& table = FInputs.Tables.DosingActions;
  const TComplexProgramState& state = State(program);
  for (int row : rows) {
    // Counters are indexed by table row, so two rows dosing with the same pump keep separate
    // intervals.
    if (static_cast<std::size_t>(row) >= FCache.ComplexCounters.size()) continue;
    const TComplexDose dose{row, table.Get(row, daPumpUnit), table.Get(row, daPump),
                            table.Get(row, daMillilitres)};
    if (dose.PumpUnit < 0 ||
        static_cast<std::size_t>(dose.PumpUnit) >= FCache.PumpUnitStatus.size())
      continue;
    const std::vector<int>& pumps =
        FCache.PumpUnitStatus[static_cast<std::size_t>(dose.PumpUnit)].States;
    if (dose.Pump < 0 || static_cast<std::size_t>(dose.Pump) >= pumps.size()) continue;

    TComplexCounter& counter = FCache.ComplexCounters[static_cast<std::size_t>(row)];
    const std::int64_t interval = static_cast<std::int64_t>(table.Get(row, daInterval)) * 1000;
    // An interval of 0 doses once each time the programme becomes active. A
    // dose within the slack of an activation seeded from the controller's
    // counter may be that activation's own: it is not given again.
    const std::int64_t activated = state.ActivatedTick.value_or(FInputs.Now) - state.ActivatedSlack;
    // A row that has never dosed is due at once. With an interval of 600 it is due again only when
    // more than 600000 ms have passed. The counter is not cleared when the programme goes idle, so
    // becoming active again does not shorten a running interval.
    const bool due =
        !counter.LastTick || (interval == 0 ? *counter.LastTick < activated
                                            : FInputs.Now - *counter.LastTick > interval);
    if (!due) continue;
    // Set when the dose is handed out, not when it has been delivered. Otherwise the next pass
    // would give it again; with interval 0 the row now waits for a later activation.
    counter.LastTick = FInputs.Now;
    FOutcome.Doses.push_back(dose);
  }
}

// Pumps and lights share one walk over their rows; the member pointer picks the level list that is
// written.
void TComplexProgramEvaluator::AskDimmerPumps(const std::vector<int>& rows) {
  AskDimmers(FInputs.Tables.DimmerActions, rows, FCache.DimmerPumpStatus,
             &TDimmerPumpStatus::ProgramLevels);
}

void TComplexProgramEvaluator::AskDimmerLights(const std::vector<int>& rows) {
  AskDimmers(FInputs.Tables.DimmerActions, rows, FCache.DimmerLightStatus,
             &TDimmerLightStatus::ChannelProgramLevels);
}

}  // namespace reefdesk::evaluation
