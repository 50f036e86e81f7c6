// One byte that names an output of a power unit: the unit's entry in the
// controller's power-unit table in the high four bits, the output in the low
// four. Dimmable lights and pumps are named the same way with their own
// tables' entries, their channel or pump in the low bits (15: all of them).
#pragma once

#include <cstdint>

namespace reefdesk::encodings {

inline constexpr int kOutputReferenceLimit = 16;  // entries and outputs: 0..15
inline constexpr int kAllOutputs = 15;

constexpr bool IsOutputReferencePart(int value) {
  return value >= 0 && value < kOutputReferenceLimit;
}

// Both parts must lie in 0..15 (IsOutputReferencePart).
constexpr std::uint8_t MakeOutputReference(int unitEntry, int output) {
  return static_cast<std::uint8_t>(((unitEntry & 0x0F) << 4) | (output & 0x0F));
}

constexpr int OutputReferenceUnit(std::uint8_t reference) { return reference >> 4; }
constexpr int OutputReferenceOutput(std::uint8_t reference) { return reference & 0x0F; }

// Whether the reference names that output of that unit entry; never for a
// part outside 0..15, which a byte cannot name.
constexpr bool OutputReferenceNames(std::uint8_t reference, int unitEntry, int output) {
  return IsOutputReferencePart(unitEntry) && IsOutputReferencePart(output) &&
         reference == MakeOutputReference(unitEntry, output);
}

}  // namespace reefdesk::encodings
