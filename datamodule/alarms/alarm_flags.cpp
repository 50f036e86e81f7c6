/*
 * Reduces the cached unit states and the controller's tables to one word of flags. AlarmFlags
 * calls a helper for each group of units and joins the results with OR, so the order of the calls
 * does not matter and several sources may raise the same flag, as they do for a missing answer. A
 * sensor in alarm without a table entry still counts as an alarm, but has no alarm type and is not
 * taken to be on the bus.
 */
#include "alarm_flags.h"

#include <algorithm>

#include "output_program_locks.h"
#include "output_state.h"
#include "unit_availability.h"

namespace reefdesk::alarms {

namespace {

constexpr int kFirstReading = 1;
constexpr int kLastReading = 4;
constexpr int kAlarmTypeMask = 3;
constexpr int kAlarmTypeStop = 2;
constexpr int kComplexAlarmValue2 = 2;

template <typename T>
int Size(const std::vector<T>& list) {
  return static_cast<int>(list.size());
}

int SensorFlags(const TAlarmInputs& inputs) {
  int flags = 0;
  const std::vector<TSensorStatus>& sensors = inputs.Cache.SensorStatus;
  for (std::size_t j = 0; j < sensors.size(); ++j) {
    if (sensors[j].Alarm == 0) continue;
    flags |= afSensorAlarm;
    if (j >= inputs.Sensors.size()) continue;
    const TAlarmSensor& sensor = inputs.Sensors[j];
    // A reading outside 1 to 4 gives no type, which does not compare equal to 2. The first type 2
    // ends the scan, since both flags this function can set are then set.
    if (SensorAlarmType(sensor.AlarmType, sensor.Digital, sensors[j].Value) == kAlarmTypeStop) {
      return flags | afSensorAlarmType2;
    }
  }
  return flags;
}

int ComplexAlarmFlags(const TAlarmInputs& inputs) {
  // Without complex programmes, or with firmware not above 700, the cached alarms are not looked
  // at.
  if (!inputs.HasComplexPrograms || !inputs.FirmwareAbove700) return 0;
  int flags = 0;
  for (const TComplexAlarm& alarm : inputs.Cache.ComplexAlarms) {
    // Program -1 marks an entry that holds no alarm.
    if (alarm.Program == -1) continue;
    flags |= afComplexAlarm;
    if (alarm.Value == kComplexAlarmValue2) return flags | afComplexAlarmValue2;
  }
  return flags;
}

int PowerUnitFlags(const TStatusCache& cache) {
  int flags = 0;
  for (int i = 0; i < Size(cache.PowerUnitStatus); ++i) {
    // A unit that does not answer still has its cached states examined below.
    if (!IsPowerUnitAvailable(cache, i)) flags |= afNoAnswer;
    const std::vector<int>& states =
        cache.PowerUnitStatus[static_cast<std::size_t>(i)].PolledStates;
    if (states.empty()) continue;
    const int first = encodings::OutputStateCode(states[0]);
    if (first == kPowerUnitFault) flags |= afUnitFault;
    if (first == kPowerUnitState126) flags |= afPowerUnitState126;
    // The list may be shorter than MaxOutputs; the smaller of the two keeps the index inside it.
    const int outputs = std::min(cache.MaxOutputs, Size(states));
    for (int j = 0; j < outputs; ++j) {
      if (encodings::OutputStateCode(states[static_cast<std::size_t>(j)]) ==
          encodings::kStateManual)
        flags |= afManualOutput;
    }
  }
  return flags;
}

// A pump or dimmer unit can count as silent only if its cached lists hold something, and a sensor
// only if its table entry puts it on the bus.
bool AnyUnitSilent(const TAlarmInputs& inputs) {
  const TStatusCache& cache = inputs.Cache;
  for (int i = 0; i < Size(cache.PumpUnitStatus); ++i) {
    if (!cache.PumpUnitStatus[static_cast<std::size_t>(i)].States.empty() &&
        !IsPumpUnitAvailable(cache, i))
      return true;
  }
  for (int i = 0; i < Size(cache.DimmerLightStatus); ++i) {
    const TDimmerLightStatus& unit = cache.DimmerLightStatus[static_cast<std::size_t>(i)];
    if (unit.ChannelFlags.size() + unit.MoonFlags.size() > 0 && !IsDimmerLightAvailable(cache, i))
      return true;
  }
  for (int i = 0; i < Size(cache.DimmerPumpStatus); ++i) {
    if (!cache.DimmerPumpStatus[static_cast<std::size_t>(i)].States.empty() &&
        !IsDimmerPumpAvailable(cache, i))
      return true;
  }
  for (int i = 0; i < Size(cache.SensorStatus); ++i) {
    const bool onBus = static_cast<std::size_t>(i) < inputs.Sensors.size() &&
                       inputs.Sensors[static_cast<std::size_t>(i)].OnBus;
    if (onBus && !IsSensorAvailable(cache, i)) return true;
  }
  return false;
}

bool AnyProgramLocked(const TStatusCache& cache) {
  const bool sensorProgram =
      std::any_of(cache.OutputProgramLocks.begin(), cache.OutputProgramLocks.end(),
                  [](const TOutputProgramLock& lock) { return lock.Locked != 0; });
  const bool complexProgram =
      std::any_of(cache.ComplexStates.begin(), cache.ComplexStates.end(),
                  [](const TComplexProgramState& state) {
                    return state.State == crsLatched || state.State == crsLocked;
                  });
  return sensorProgram || complexProgram;
}

int PumpFlags(const TStatusCache& cache) {
  int flags = 0;
  for (const TPumpUnitStatus& unit : cache.PumpUnitStatus) {
    for (const int state : unit.States) {
      // Tested before the flag bit, because -1 has every bit set and would otherwise pass as a
      // pump flag.
      if (state == kEntryNotRead) {
        flags |= afNoAnswer;
      } else if ((state & kPumpFlagBit) != 0) {
        flags |= afPumpFlag;
      }
    }
  }
  // A separate pass, so that stopping at the first fault loses no flags from later pumps. A state
  // of 0x8B raises both the pump flag and the fault.
  for (const TPumpUnitStatus& unit : cache.PumpUnitStatus) {
    for (const int state : unit.States) {
      if (state != kEntryNotRead && (state & kPumpCodeMask) == kPumpFault)
        return flags | afUnitFault;
    }
  }
  return flags;
}

}  // namespace

std::optional<int> SensorAlarmType(int alarmType, bool digital, int reading) {
  // A sensor that is not digital has one alarm type, whatever its reading.
  if (!digital) return alarmType;
  if (reading < kFirstReading || reading > kLastReading) return std::nullopt;
  // Reading 3 shifts by 4 and takes bits 4-5, so an alarmType of 0x20 gives type 2.
  return (alarmType >> (2 * reading - 2)) & kAlarmTypeMask;
}

int AlarmFlags(const TAlarmInputs& inputs) {
  int flags = inputs.AgendaSet ? afAgenda : 0;
  flags |= SensorFlags(inputs);
  flags |= ComplexAlarmFlags(inputs);
  flags |= PowerUnitFlags(inputs.Cache);
  if (AnyUnitSilent(inputs)) flags |= afNoAnswer;
  if (AnyProgramLocked(inputs.Cache)) flags |= afProgramLocked;
  flags |= PumpFlags(inputs.Cache);
  // An offline module shares the flag of the units that do not answer, so the word alone does not
  // tell them apart.
  if (inputs.EthernetModuleOffline || inputs.SmsModuleOffline) flags |= afNoAnswer;
  if (inputs.DimmerLightManual) flags |= afDimmerLightManual;
  if (inputs.DimmerPumpManual) flags |= afDimmerPumpManual;
  return flags;
}

// Depends on ProgramSensors, which AlarmFlags does not read, so a caller has to fill it in for
// this query.
bool HasLockedSensorProgram(const TAlarmInputs& inputs, int sensor) {
  return cache::HasLockedSensorProgram(inputs.Cache.OutputProgramLocks, sensor,
                                       inputs.ProgramSensors);
}

}  // namespace reefdesk::alarms
