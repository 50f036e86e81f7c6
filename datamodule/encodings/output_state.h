// An output's state as the power units report it: the state code in bits 0
// to 6, the output on in bit 7.
#pragma once

#include <cstdint>

namespace reefdesk::encodings {

inline constexpr int kOutputOnFlag = 0x80;
inline constexpr int kStateCodeMask = 0x7F;

// Codes the program sets itself.
inline constexpr int kStateNotRead = 1;
inline constexpr int kStateBlackoutHeld = 50;  // held off after a power failure
inline constexpr int kStateManual = 120;

constexpr int OutputStateCode(int state) { return state & kStateCodeMask; }
constexpr bool IsOutputOn(int state) { return (state & kOutputOnFlag) != 0; }
constexpr int MakeOutputState(int code, bool on) {
  return (code & kStateCodeMask) | (on ? kOutputOnFlag : 0);
}

}  // namespace reefdesk::encodings
