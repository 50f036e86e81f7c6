// The program's tick count: monotonic milliseconds in 64 bits, so that no
// comparison of ticks breaks at a wrap. Injected wherever time decides what
// happens, so tests run on a clock they move themselves.
#pragma once

#include <cstdint>

namespace reefdesk {

class TTickClock {
 public:
  virtual ~TTickClock() = default;
  virtual std::int64_t NowMs() const = 0;
};

// The machine's monotonic clock.
class TSystemTickClock final : public TTickClock {
 public:
  std::int64_t NowMs() const override;
};

// The clock of the running program.
const TTickClock& SystemTickClock();

}  // namespace reefdesk
