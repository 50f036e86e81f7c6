// The run of the sensors' output programmes (one lock record per
// ProgrammiUscite entry): when each became active and began to act, and the
// latch of one that acted longer than its time limit. A programme outside
// the records changes nothing and is not locked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "status_cache.h"

namespace reefdesk::cache {

class TOutputProgramLocks {
 public:
  explicit TOutputProgramLocks(std::vector<TOutputProgramLock>& locks) : FLocks(locks) {}

  // 0 ends the run; a run starts at `now` when the programme was inactive.
  void SetProgramState(int program, std::uint8_t state, std::int64_t now);
  // Latched, or latches now: it has acted longer than its limit (a time
  // code; 0 never latches). Either way it is made inactive; a new latch sets
  // statusChanged.
  bool IsLocked(int program, std::uint16_t limitCode, std::int64_t now, bool& statusChanged);
  // programSensors: the sensor of each programme (SensoreControllo bits 0-6).
  void UnlockSensorPrograms(int sensor, std::span<const int> programSensors);

 private:
  TOutputProgramLock* At(int program);

  std::vector<TOutputProgramLock>& FLocks;
};

// Some programme of the sensor is latched.
bool HasLockedSensorProgram(const std::vector<TOutputProgramLock>& locks, int sensor,
                            std::span<const int> programSensors);

}  // namespace reefdesk::cache
