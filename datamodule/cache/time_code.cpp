/*
 * Converts between milliseconds and a 16-bit count with a unit: decoding looks up the unit's
 * seconds by the top two bits, and encoding takes the finest of seconds, minutes and hours whose
 * count fits.
 */
#include "time_code.h"

#include <algorithm>
#include <array>

namespace reefdesk::cache {

namespace {

constexpr std::uint16_t kCountMask = 0x0FFF;
constexpr int kUnitShift = 14;
constexpr std::array<std::int64_t, 4> kUnitSeconds = {1, 60, 3600, 86400};
constexpr std::int64_t kLargestCount = 999;  // a count of 1000 moves to the next unit
constexpr std::uint16_t kMinutes = 0x4000;
constexpr std::uint16_t kHours = 0x8000;

}  // namespace

std::int64_t TimeCodeToMs(std::uint16_t code) {
  return static_cast<std::int64_t>(code & kCountMask) * kUnitSeconds[code >> kUnitShift] * 1000;
}

std::int64_t TimeCodeUnitMs(std::uint16_t code) { return kUnitSeconds[code >> kUnitShift] * 1000; }

std::uint16_t MsToTimeCode(std::int64_t ms) {
  const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
  if (seconds <= kLargestCount) return static_cast<std::uint16_t>(seconds);
  // Each division drops its remainder: 1000 s becomes 16 min, code 0x4010, which decodes to only
  // 960 s.
  const std::int64_t minutes = seconds / 60;
  if (minutes <= kLargestCount) return static_cast<std::uint16_t>(kMinutes | minutes);
  // Without the cap, a count above 4095 would spill out of the low 12 bits and could alter the
  // unit.
  const std::int64_t hours = std::min<std::int64_t>(minutes / 60, kCountMask);
  return static_cast<std::uint16_t>(kHours | hours);
}

}  // namespace reefdesk::cache
