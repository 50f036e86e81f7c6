// What a unit answers to one request, and what it does once the answer is out.
#pragma once

#include <cstdint>
#include <functional>

#include "frame_codec.h"

namespace unitsim {

struct Reply {
  std::uint8_t code = kDone;
  Bytes data;
  // Runs after the reply has gone out (rate change, restart, boot loader).
  std::function<void()> afterwards;
};

inline Reply done(Bytes data = {}) { return Reply{kDone, std::move(data), {}}; }
inline Reply rejected() { return Reply{kRejected, {}, {}}; }
inline Reply negative() { return Reply{kNegative, {}, {}}; }
inline Reply refused() { return Reply{kRefused, {}, {}}; }

// The most data bytes one reply can carry: L is one byte and counts itself,
// the code and the checksum.
inline constexpr std::size_t kMaxReplyData = 252;

inline std::uint16_t little16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace unitsim
