// The state of the whole controller system summed up in one word of flags,
// one status-bar icon each, from the status cache and what the controller's
// tables say of its units.
#pragma once

#include <optional>
#include <span>

#include "status_cache.h"

namespace reefdesk::alarms {

enum TAlarmFlag : int {
  afAgenda = 0x0001,              // an agenda entry is set
  afAgendaOther = 0x0002,         // never set; its hint is the agenda's
  afSensorAlarmType2 = 0x0004,    // a sensor in alarm has alarm type 2
  afSensorAlarm = 0x0008,         // a sensor is in alarm
  afNoAnswer = 0x0010,            // a unit or module does not answer
  afUnitFault = 0x0020,           // a power unit reports 127, or a dosing pump 0xB
  afManualOutput = 0x0040,        // an output is in manual mode
  afPowerUnitState126 = 0x0080,   // a power unit reports 126
  afProgramLocked = 0x0100,       // a programme is latched or locked
  afPumpFlag = 0x0400,            // a dosing pump reports bit 7
  afComplexAlarmValue2 = 0x1000,  // an active complex-programme alarm has value 2
  afComplexAlarm = 0x2000,        // a complex-programme alarm is active
  afDimmerLightManual = 0x4000,   // a dimmable-light channel is in manual mode
  afDimmerPumpManual = 0x8000,    // a dimmable pump is in manual mode
};

// State codes the flags and hints read: a power unit reports a unit-wide
// state in its first output's code; a dosing pump's state has a flag in bit 7
// and a code in bits 0-3; a unit's list holds -1 for an entry not read.
inline constexpr int kPowerUnitFault = 127;
inline constexpr int kPowerUnitState126 = 126;
inline constexpr int kEntryNotRead = -1;
inline constexpr int kPumpFlagBit = 0x80;
inline constexpr int kPumpCodeMask = 0x0F;
inline constexpr int kPumpFault = 0x0B;

// The alarm type a sensor in alarm reports. A switching input's TipoAllarme
// holds a pair of bits for each of its readings 1 to 4; a reading outside
// them has no alarm type.
std::optional<int> SensorAlarmType(int alarmType, bool digital, int reading);

// What the flags need of a DefinizioneSensori entry.
struct TAlarmSensor {
  bool OnBus = false;
  bool Digital = false;
  int AlarmType = 0;  // TipoAllarme of its AllarmeSensore entry
};

struct TAlarmInputs {
  const TStatusCache& Cache;
  std::span<const TAlarmSensor> Sensors = {};
  // The sensor of every ProgrammiUscite entry (SensoreControllo bits 0-6).
  std::span<const int> ProgramSensors = {};
  // Present only with complex programmes: TempoProgrammiComplessi.
  bool HasComplexPrograms = false;
  std::span<const int> ComplexProgramTimes = {};
  bool FirmwareAbove700 = false;
  bool AgendaSet = false;
  bool EthernetModuleOffline = false;
  bool SmsModuleOffline = false;
  bool DimmerLightManual = false;
  bool DimmerPumpManual = false;
};

int AlarmFlags(const TAlarmInputs& inputs);

// The sensor entry has a latched output programme.
bool HasLockedSensorProgram(const TAlarmInputs& inputs, int sensor);

}  // namespace reefdesk::alarms
