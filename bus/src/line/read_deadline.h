// The end of one read: the total time-out counted from its start, brought
// forward by the inter-byte gap once a byte has come.
#pragma once

#include <algorithm>
#include <cstdint>

#include "line/byte_channel.h"

namespace krymsbus {

class ReadDeadline {
 public:
  ReadDeadline(std::int64_t startMs, ReadLimits limits)
      : totalEndMs_(startMs + std::max<std::int64_t>(limits.totalMs, 0)), gapMs_(limits.gapMs) {}

  void ByteArrived(std::int64_t atMs) {
    anyByte_ = true;
    lastByteMs_ = atMs;
  }

  // The latest moment at which a byte still belongs to this read.
  std::int64_t LimitMs() const {
    if (!anyByte_ || gapMs_ <= 0) return totalEndMs_;
    return std::min(totalEndMs_, lastByteMs_ + gapMs_);
  }

 private:
  std::int64_t totalEndMs_;
  std::int64_t gapMs_;
  bool anyByte_ = false;
  std::int64_t lastByteMs_ = 0;
};

}  // namespace krymsbus
