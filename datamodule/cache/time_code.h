// The controller's 16-bit time codes: a count in bits 0-11 and its unit in
// bits 14-15 (seconds, minutes, hours, days); bits 12-13 are not used. A
// count of 0 means no limit.
#pragma once

#include <cstdint>

namespace reefdesk::cache {

// The largest code: 4095 hours.
inline constexpr std::uint16_t kLargestTimeCode = 0x8FFF;

// The code's length in milliseconds; 64 bits, since 4095 days do not fit 32.
std::int64_t TimeCodeToMs(std::uint16_t code);
// One count of the code's unit in milliseconds: what the code may have
// dropped of the length it was made from.
std::int64_t TimeCodeUnitMs(std::uint16_t code);

// The code of a length: seconds below 1000 s, else minutes below 1000 min,
// else hours, at most kLargestTimeCode. A negative length is 0.
std::uint16_t MsToTimeCode(std::int64_t ms);

}  // namespace reefdesk::cache
