/*
 * Answers the sensor page's questions about free entries, shared curves, alarm bits and times from
 * plain values, without touching a table or a control. The searches return a position in the span
 * they are given, or -1, so callers must pass the values in table order for the position to serve
 * as an entry number.
 */
#include "sensor_program_rules.h"

#include <algorithm>

#include "sensor_kinds.h"
#include "time_code.h"

namespace reefdesk::sensorpage {

namespace {

constexpr std::uint16_t kKeptTimeBits = 0x3000;

template <typename Predicate>
int FirstIndex(std::span<const int> values, Predicate predicate) {
  const auto found = std::find_if(values.begin(), values.end(), predicate);
  return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

}  // namespace

int FirstFreeProgram(std::span<const int> sensorControls, int sensorCount) {
  return FirstIndex(sensorControls,
                    [sensorCount](int control) { return IsFreeProgram(control, sensorCount); });
}

bool CurveRowUsedByOthers(std::span<const TProgramCurveUse> programs, int program, int row,
                          int sensorCount) {
  for (std::size_t i = 0; i < programs.size(); ++i) {
    const TProgramCurveUse& other = programs[i];
    // Free entries are skipped because they can still hold the curve bits and row of a deleted
    // programme.
    if (static_cast<int>(i) != program && !IsFreeProgram(other.SensorControl, sensorCount) &&
        FollowsCurve(other.SensorControl) && other.Reference == row)
      return true;
  }
  return false;
}

int FirstFreeOutletToInsert(std::span<const int> programmas) {
  return FirstIndex(programmas,
                    [](int programma) { return OutletProgram(programma) == kFreeOutlet; });
}

// Wider than the insert search: with 40 programmes, an outlet whose programme number is 45 counts
// as free here but not for insert, which wants 63.
int FirstFreeOutletToCopy(std::span<const int> programmas, int programCount) {
  return FirstIndex(programmas, [programCount](int programma) {
    return OutletProgram(programma) >= programCount;
  });
}

// A stored 0 gives 1 level and 3 gives 4; 7 is held at 4 and a negative value at 1.
int LevelCount(int maxAlarmLevels) { return std::clamp(maxAlarmLevels + 1, 1, kLevelsLimit); }

// For 0xE4 and level 2 the shift is 4, leaving 0xE, whose low two bits give mode 2.
int LevelAlarmMode(int alarmType, int level) { return (alarmType >> (2 * level)) & 3; }

// For 0xE4, level 1 and mode 3, bits 2-3 are cleared to give 0xE0 and then set to give 0xEC.
int WithLevelAlarmMode(int alarmType, int level, int mode) {
  const int shift = 2 * level;
  return (alarmType & ~(3 << shift)) | ((mode & 3) << shift);
}

// Clamped before the cast, which would be undefined for a double outside int's range. The fraction
// is cut off: 12.9 gives 12, 300 gives 250.
int LevelSeconds(double value) {
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(kLevelSecondsLimit)));
}

// Seconds are widened before the multiplication, which would overflow a 32-bit int above 2147483
// seconds. Of a stored 0x2105 just 0x2000 is carried over.
std::uint16_t MaximumTimeCode(int seconds, std::uint16_t storedCode) {
  return static_cast<std::uint16_t>(cache::MsToTimeCode(std::int64_t{seconds} * 1000) |
                                    (storedCode & kKeptTimeBits));
}

bool ShowsWaitTime(bool controllerAbove700, int kind) {
  return controllerAbove700 && kind != sensors::skLight;
}

}  // namespace reefdesk::sensorpage
