#include "datamodel/value_codec.h"

#include <cmath>
#include <limits>

namespace reefdesk {

namespace {

// A converted value may miss its integer by the rounding of the few
// operations that produced it (4.35 / 0.01 is 434.99999999999994), never by
// more than a handful of units in the last place. The snap is bounded to that,
// so that a value with a real fraction, however large, is truncated.
constexpr double kSnapUnitsInLastPlace = 16;
constexpr double kLowest = -2147483648.0;  // most negative signed 32-bit value
constexpr double kHighest = 4294967295.0;  // largest unsigned 32-bit value

}  // namespace

std::int64_t ReadRawValue(const std::uint8_t* bytes, int width, bool bigEndian, bool isSigned) {
  const std::uint8_t mostSignificant = bigEndian ? bytes[0] : bytes[width - 1];
  std::uint64_t accumulator = isSigned && (mostSignificant & 0x80) != 0 ? ~0ULL : 0;
  for (int i = 0; i < width; ++i) {
    const std::uint8_t byte = bigEndian ? bytes[i] : bytes[width - 1 - i];
    accumulator = (accumulator << 8) | byte;
  }
  return static_cast<std::int64_t>(accumulator);
}

void WriteRawValue(std::uint8_t* bytes, int width, bool bigEndian, std::int32_t value) {
  auto remaining = static_cast<std::uint32_t>(value);
  for (int i = 0; i < width; ++i) {
    bytes[bigEndian ? width - 1 - i : i] = static_cast<std::uint8_t>(remaining & 0xFF);
    remaining >>= 8;
  }
}

std::optional<std::int32_t> DeviceIntegerOf(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double whole = std::trunc(value);
  const double nearest = std::round(value);
  const double tolerance =
      kSnapUnitsInLastPlace * std::numeric_limits<double>::epsilon() * std::fabs(value);
  if (std::fabs(value - nearest) <= tolerance) whole = nearest;
  if (whole < kLowest || whole > kHighest) return std::nullopt;
  const auto wide = static_cast<std::int64_t>(whole);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

}  // namespace reefdesk
