#pragma once

// Byte order of command data: little endian unless a command says otherwise.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace reefdesk::commands {

inline void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The caller has checked that bytes starting at offset lie within the reply.
inline std::uint32_t readLittleEndian(std::span<const std::uint8_t> reply, std::size_t offset,
                                      int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | reply[offset + static_cast<std::size_t>(i)];
  return value;
}

inline std::uint32_t readBigEndian(std::span<const std::uint8_t> reply, std::size_t offset,
                                   int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | reply[offset + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace reefdesk::commands
