// A TStream over a string, handing out at most chunk bytes per read.
#pragma once

#include <krymsbus/krymsbus.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace krymsbus::testing {

struct StringStream {
  std::string text;
  std::size_t chunk = 4096;

  // The stream holds a bare pointer to this object, which must therefore outlive it and stay in
  // place.
  TStream AsStream() { return TStream{this, &StringStream::Read}; }

  static std::int64_t Read(void* context, std::int64_t position, void* buffer, std::int64_t count) {
    const auto& self = *static_cast<StringStream*>(context);
    const auto at = static_cast<std::size_t>(position);
    // Must come before the subtraction below, which would wrap around for a position past the end.
    // With six characters and a chunk of 4, reads at 0, 4 and 6 return 4, 2 and 0.
    if (at >= self.text.size()) return 0;
    const std::size_t taken =
        std::min({self.text.size() - at, self.chunk, static_cast<std::size_t>(count)});
    std::memcpy(buffer, self.text.data() + at, taken);
    return static_cast<std::int64_t>(taken);
  }
};

}  // namespace krymsbus::testing
