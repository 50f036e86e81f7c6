// The CRC-32 with which the Ethernet module checks its web file system:
// polynomial 0x04C11DB7, most significant bit first, register starting at
// 0xFFFFFFFF, no reflection and no final inversion (CRC-32/MPEG-2).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace reefdesk {

class TCrc32 {
 public:
  TCrc32();
  // Runs the bytes through the register.
  TCrc32& Update(std::span<const std::uint8_t> data);
  // The register as it stands.
  std::uint32_t Value() const { return FRegister; }

 private:
  std::array<std::uint32_t, 256> FTable{};
  std::uint32_t FRegister = 0xFFFFFFFF;
};

}  // namespace reefdesk
