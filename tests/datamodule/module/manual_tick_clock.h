// A tick clock that stands where the test puts it.
#pragma once

#include <cstdint>

#include "tick_clock.h"

namespace reefdesk::test {

class TManualTickClock final : public TTickClock {
 public:
  std::int64_t NowMs() const override { return Now; }
  std::int64_t Now = 0;
};

}  // namespace reefdesk::test
