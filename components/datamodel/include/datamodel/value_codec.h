// Raw integers in a unit's memory: byte order, sign extension, wrap to the
// field width, and the truncation of a converted value to a device integer.
#pragma once

#include <cstdint>
#include <optional>

namespace reefdesk {

// Reads width (1..4) bytes, sign-extended when isSigned and the most
// significant byte has bit 7 set.
std::int64_t ReadRawValue(const std::uint8_t* bytes, int width, bool bigEndian, bool isSigned);

// Stores the low width (1..4) bytes of value; higher bits are dropped.
void WriteRawValue(std::uint8_t* bytes, int width, bool bigEndian, std::int32_t value);

// The device integer of a converted value: truncated toward zero, except
// that a value within the rounding error of a conversion (a few units in the
// last place) of an integer is that integer (so that 434.99999999999994 is
// 435), then its low 32 bits. None for NaN, infinities
// and values beyond the 32-bit range, which have no device integer.
std::optional<std::int32_t> DeviceIntegerOf(double value);

}  // namespace reefdesk
