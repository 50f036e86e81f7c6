// The end of one read: the total time-out counted from its start, brought
// forward by the inter-byte gap once a byte has come. Microseconds.
#pragma once

#include <algorithm>
#include <cstdint>

#include "line/byte_channel.h"

namespace krymsbus {

class ReadDeadline {
 public:
  ReadDeadline(std::int64_t startUs, ReadLimits limits)
      : totalEndUs_(startUs + std::max<std::int64_t>(limits.totalUs, 0)), gapUs_(limits.gapUs) {}

  void ByteArrived(std::int64_t atUs) {
    anyByte_ = true;
    lastByteUs_ = atUs;
  }

  // The latest moment at which a byte still belongs to this read.
  std::int64_t LimitUs() const {
    if (!anyByte_ || gapUs_ <= 0) return totalEndUs_;
    return std::min(totalEndUs_, lastByteUs_ + gapUs_);
  }

 private:
  std::int64_t totalEndUs_;
  std::int64_t gapUs_;
  bool anyByte_ = false;
  std::int64_t lastByteUs_ = 0;
};

}  // namespace krymsbus
