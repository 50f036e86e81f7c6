/*
 * Keeps the times of complex programmes as ticks and not as running counters: the counters read at
 * connect become start ticks, and at disconnect the elapsed time is worked out from them again. In
 * between, the lock functions change the states in the caller's list. Nothing expires by itself; a
 * passed time limit takes effect only when IsComplexProgramLocked is called.
 */
#include "complex_run_state.h"

#include <algorithm>

#include "time_code.h"

namespace reefdesk::cache {

namespace {

TComplexProgramState* At(std::vector<TComplexProgramState>& states, int program) {
  if (program < 0 || static_cast<std::size_t>(program) >= states.size()) return nullptr;
  return &states[static_cast<std::size_t>(program)];
}

// Drops the ticks together with the old state, so a programme that was locked or freed keeps no
// start time from its earlier run.
void SetRunState(std::vector<TComplexProgramState>& states, int program, std::uint8_t runState) {
  TComplexProgramState* state = At(states, program);
  if (state == nullptr) return;
  state->State = runState;
  state->WaitStart.reset();
  state->ActivatedTick.reset();
}

}  // namespace

TComplexProgramState ComplexStateFromCounter(int counter, std::int64_t connectTick) {
  TComplexProgramState state;
  state.Counter = counter;
  if (counter == 0) {
    state.State = crsIdle;
  } else if (counter > 0 && counter < kFirstLatchCounter) {
    state.State = crsActive;
    const auto code = static_cast<std::uint16_t>(counter);
    state.ActivatedTick = connectTick - TimeCodeToMs(code);
    state.ActivatedSlack = TimeCodeUnitMs(code);
  } else if (counter == kLockedCounter) {
    state.State = crsLocked;
  } else {
    // Negative counters end up here too, as do values from kFirstLatchCounter up other than
    // kLockedCounter.
    state.State = crsLatched;
  }
  return state;
}

TComplexCounter ComplexCounterFromSeconds(int seconds, std::int64_t connectTick) {
  // A counter of 90 at tick 500000 puts the last dose at 410000. The cast comes before the
  // multiplication so that large counters do not overflow an int.
  return {connectTick - static_cast<std::int64_t>(seconds) * 1000, seconds};
}

int ActivationCounter(const TComplexProgramState& state, std::int64_t now) {
  switch (state.State) {
    case crsActive:
      // An active programme without a start tick counts as started now, with no time elapsed.
      return MsToTimeCode(now - state.ActivatedTick.value_or(now));
    case crsLatched:
      return kLatchedCounter;
    case crsLocked:
      return kLockedCounter;
    default:
      return 0;
  }
}

int DosingCounter(const TComplexCounter& counter, std::int64_t now) {
  constexpr std::int64_t kLargest = 65535;
  if (!counter.LastTick) return kLargest;
  return static_cast<int>(std::clamp<std::int64_t>((now - *counter.LastTick) / 1000, 0, kLargest));
}

void LockComplexProgram(std::vector<TComplexProgramState>& states, int program) {
  SetRunState(states, program, crsLocked);
}

void UnlockComplexProgram(std::vector<TComplexProgramState>& states, int program) {
  SetRunState(states, program, crsIdle);
}

bool IsComplexProgramLocked(std::vector<TComplexProgramState>& states, int program,
                            std::uint16_t limitCode, std::int64_t now, bool& statusChanged) {
  TComplexProgramState* state = At(states, program);
  if (state == nullptr) return false;
  if (state->State == crsLatched || state->State == crsLocked) return true;
  if (state->State != crsActive || !state->ActivatedTick) return false;
  const std::int64_t limit = TimeCodeToMs(limitCode);
  // The limit itself is still allowed; only a longer run latches. Later calls return at the state
  // test above, so statusChanged is set once per latch and is not cleared here.
  if (limit == 0 || now - *state->ActivatedTick <= limit) return false;
  state->State = crsLatched;
  statusChanged = true;
  return true;
}

}  // namespace reefdesk::cache
