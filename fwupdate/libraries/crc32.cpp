/*
 * Keeps a CRC register that Update advances one byte at a time through a table the constructor
 * builds, so input may be fed in several pieces.
 */
#include "crc32.h"

namespace reefdesk {

namespace {
constexpr std::uint32_t kPolynomial = 0x04C11DB7;
}

TCrc32::TCrc32() {
  for (std::uint32_t i = 0; i < FTable.size(); ++i) {
    std::uint32_t entry = i << 24;
    for (int bit = 0; bit < 8; ++bit)
      entry = (entry & 0x80000000u) ? (entry << 1) ^ kPolynomial : entry << 1;
    FTable[i] = entry;
  }
}

TCrc32& TCrc32::Update(std::span<const std::uint8_t> data) {
  for (const std::uint8_t byte : data)
    FRegister = (FRegister << 8) ^ FTable[((FRegister >> 24) ^ byte) & 0xFF];
  return *this;
}

}  // namespace reefdesk
