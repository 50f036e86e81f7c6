/*
 * Starts and ends programme runs, latches a run that passes its limit and releases latches by
 * sensor, all in records the caller owns. SetProgramState stamps the start of a run and clears its
 * action tick. The caller sets that tick once the programme acts, and IsLocked measures the limit
 * from it.
 */
#include "output_program_locks.h"

#include <algorithm>

#include "time_code.h"

namespace reefdesk::cache {

TOutputProgramLock* TOutputProgramLocks::At(int program) {
  if (program < 0 || static_cast<std::size_t>(program) >= FLocks.size()) return nullptr;
  return &FLocks[static_cast<std::size_t>(program)];
}

void TOutputProgramLocks::SetProgramState(int program, std::uint8_t state, std::int64_t now) {
  TOutputProgramLock* lock = At(program);
  if (lock == nullptr) return;
  // A run that goes from state 1 straight to 2 takes neither branch, so its ticks, and with them
  // its time limit, carry on.
  if (state == 0) {
    lock->StartTick = 0;
    lock->ActionTick.reset();
  } else if (lock->State == 0) {
    lock->StartTick = now;
    lock->ActionTick.reset();
  }
  lock->State = state;
}

bool TOutputProgramLocks::IsLocked(int program, std::uint16_t limitCode, std::int64_t now,
                                   bool& statusChanged) {
  TOutputProgramLock* lock = At(program);
  if (lock == nullptr) return false;
  const std::int64_t limit = TimeCodeToMs(limitCode);
  if (limit == 0) {
    lock->Locked = 0;
    return false;
  }
  if (lock->Locked != 0) {
    lock->State = 0;
    return true;
  }
  // Exactly at the limit it is still free: with a limit of 60000 ms and an action tick of 1000,
  // 61000 passes and 61001 latches.
  if (lock->State == 0 || !lock->ActionTick || now - *lock->ActionTick <= limit) return false;
  lock->Locked = 1;
  lock->State = 0;
  statusChanged = true;
  return true;
}

void TOutputProgramLocks::UnlockSensorPrograms(int sensor, std::span<const int> programSensors) {
  for (std::size_t program = 0; program < programSensors.size(); ++program) {
    if (programSensors[program] != sensor) continue;
    TOutputProgramLock* lock = At(static_cast<int>(program));
    if (lock == nullptr) continue;
    // A programme still active without a latch loses its action tick too, so its limit counts
    // afresh from when it next acts.
    lock->Locked = 0;
    lock->StartTick = 0;
    lock->ActionTick.reset();
  }
}

bool HasLockedSensorProgram(const std::vector<TOutputProgramLock>& locks, int sensor,
                            std::span<const int> programSensors) {
  const std::size_t programs = std::min(programSensors.size(), locks.size());
  for (std::size_t program = 0; program < programs; ++program) {
    if (programSensors[program] == sensor && locks[program].Locked != 0) return true;
  }
  return false;
}

}  // namespace reefdesk::cache
