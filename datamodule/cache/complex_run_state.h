// The run state of the complex programmes in the status cache: how the
// controller's counters seed it at connect, and the user's locks and the
// latch of a programme that ran past its time limit.
#pragma once

#include <cstdint>
#include <vector>

#include "status_cache.h"

namespace reefdesk::cache {

// Activation counters as the controller keeps them: 0 idle, a time code
// below kFirstLatchCounter active for that long, kLockedCounter locked by
// the user, any other value from kFirstLatchCounter latched.
inline constexpr int kFirstLatchCounter = 0xFFF1;
inline constexpr int kLockedCounter = 0xFFFE;
inline constexpr int kLatchedCounter = 0xFFFF;

// The state of a programme whose activation counter read `counter` at the
// connect tick; an active one was activated the counter's length before it.
TComplexProgramState ComplexStateFromCounter(int counter, std::int64_t connectTick);

// The dosing row whose counter read `seconds` since its last dose at the
// connect tick.
TComplexCounter ComplexCounterFromSeconds(int seconds, std::int64_t connectTick);

// The counters that hand the states back to the controller at disconnect:
// a programme's activation counter, and a dosing row's seconds since its
// last dose (none yet, or more than 65535: 65535).
int ActivationCounter(const TComplexProgramState& state, std::int64_t now);
int DosingCounter(const TComplexCounter& counter, std::int64_t now);

// The lock operations; a programme outside the list changes nothing.
void LockComplexProgram(std::vector<TComplexProgramState>& states, int program);
void UnlockComplexProgram(std::vector<TComplexProgramState>& states, int program);

// Latched or locked. An active programme whose time limit (a time code, 0
// none) has passed latches now, and statusChanged is set. False outside the
// list.
bool IsComplexProgramLocked(std::vector<TComplexProgramState>& states, int program,
                            std::uint16_t limitCode, std::int64_t now, bool& statusChanged);

}  // namespace reefdesk::cache
