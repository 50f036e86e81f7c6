// The answer of a unit to the enumeration call or the probe: its flags, the
// optional echo byte and its identifier.
#pragma once

#include <krymsbus/krymsbus.h>

#include <cstdint>
#include <optional>
#include <span>

namespace krymsbus {

struct EnumerationAnswer {
  std::uint16_t deviceId;
  std::uint8_t bigEndian;
  std::uint8_t wideIndex;
  std::int32_t echoType;  // 0 no echo byte, 1 device echo on, 2 device echo off
};

// None when the data is too short for what its flags announce.
std::optional<EnumerationAnswer> ParseEnumerationAnswer(std::span<const std::uint8_t> data);

// A new, zeroed record of the unit at address as its answer describes it.
TDeviceProperties RecordFromAnswer(std::uint8_t address, const EnumerationAnswer& answer);

}  // namespace krymsbus
