// The rules of the sensor pages worked out from the controller's values
// alone: which entries of ProgrammiUscite and UsciteProgrammiSensori are free,
// how a programme shares a reference curve, the bits of a switching sensor's
// alarm modes, and the limits of a level programme's times.
#pragma once

#include <cstdint>
#include <span>

#include "sensor_program_bits.h"

namespace reefdesk::sensorpage {

using namespace encodings;

// The first free entry; -1 when every entry is in use.
int FirstFreeProgram(std::span<const int> sensorControls, int sensorCount);

// One ProgrammiUscite entry as far as curves go: its SensoreControllo and its
// raw Riferimento (the curve row while it follows a curve).
struct TProgramCurveUse {
  int SensorControl = 0;
  int Reference = 0;
};
// Whether a programme in use other than program follows curve row row.
bool CurveRowUsedByOthers(std::span<const TProgramCurveUse> programs, int program, int row,
                          int sensorCount);

// The free entry the insert action takes: bits 0-5 at 63; -1 for none.
int FirstFreeOutletToInsert(std::span<const int> programmas);
// The free entry the duplicate action and the popup take: bits 0-5 not below
// the programme count; -1 for none.
int FirstFreeOutletToCopy(std::span<const int> programmas, int programCount);

// A switching sensor's alarm: level n (0..3) has its 2-bit mode in bits 2n
// and 2n + 1 of TipoAllarme; MaxAllarme_Livelli holds the levels less one.
inline constexpr int kLevelsLimit = 4;
int LevelCount(int maxAlarmLevels);
int LevelAlarmMode(int alarmType, int level);
// alarmType with level's mode replaced by mode (its low two bits), the other
// levels' bits as they were.
int WithLevelAlarmMode(int alarmType, int level, int mode);

// A level programme's minimum duration and wait: whole seconds 0..250.
inline constexpr int kLevelSecondsLimit = 250;
int LevelSeconds(double value);
// A new minimum is refused while a maximum time is set (seconds, non-zero)
// and lies below it.
constexpr bool MinimumFitsMaximum(double minimum, int maximumSeconds) {
  return maximumSeconds == 0 || maximumSeconds >= minimum;
}
// The maximum activation time is taken below 9 hours and not below the
// minimum duration.
inline constexpr int kMaximumTimeHoursLimit = 9;
constexpr bool MaximumTimeAccepted(int hours, int seconds, double minimum) {
  return hours < kMaximumTimeHoursLimit && seconds >= minimum;
}
// The time code stored for a maximum time: seconds as a code, with bits
// 12-13 of the code it replaces kept.
std::uint16_t MaximumTimeCode(int seconds, std::uint16_t storedCode);

// The wait before a level programme starts: shown for controllers above 7.00,
// never for a light sensor.
bool ShowsWaitTime(bool controllerAbove700, int kind);

}  // namespace reefdesk::sensorpage
