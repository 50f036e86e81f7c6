// Reads and writes of data items (request types 16, 18, 24, 26), memory by
// address (20, 28) and block reads (2).
#pragma once

#include <span>

#include "reply.h"
#include "unit.h"

namespace unitsim {

inline constexpr std::uint8_t kCommandType = 0;
inline constexpr std::uint8_t kReadBlockType = 2;
inline constexpr std::uint8_t kReadType = 16;
inline constexpr std::uint8_t kReadRunType = 18;
inline constexpr std::uint8_t kReadMemoryType = 20;
inline constexpr std::uint8_t kWriteType = 24;
inline constexpr std::uint8_t kWriteRunType = 26;
inline constexpr std::uint8_t kWriteMemoryType = 28;

// `type` is the request type, `parameters` the bytes after it.
Reply answerDataRequest(Unit& unit, std::uint8_t type, std::span<const std::uint8_t> parameters);

}  // namespace unitsim
