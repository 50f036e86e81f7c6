// The library's version record: file and product version as two pairs of
// 32-bit words (major << 16 | minor, release << 16 | build) and the file
// description. Each library target builds its own record from the numbers its
// build gives it.
#pragma once

#include <cstdint>

namespace krymsbus {

struct VersionRecord {
  std::uint32_t FileVersionMS;
  std::uint32_t FileVersionLS;
  std::uint32_t ProductVersionMS;
  std::uint32_t ProductVersionLS;
  char FileDescription[32];
};

const VersionRecord& OwnVersionRecord();

}  // namespace krymsbus
