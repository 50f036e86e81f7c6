// The end of start-up without blocking the event loop: the action runs at the
// first idle moment once the tick clock has reached start + delay. Until then
// the loop keeps running (the splash fades in, the window paints); the clock
// is looked at again at most every kRecheckMs, so that an injected clock that
// a test moves is noticed as soon as a real one would be.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "tick_clock.h"

namespace reefdesk {

class TStartupGate : public QObject {
 public:
  static constexpr std::int64_t kRecheckMs = 50;

  TStartupGate(const TTickClock& clock, std::int64_t startTick, std::int64_t delayMs,
               std::function<void()> action, QObject* parent = nullptr);

  bool Done() const { return FDone; }

 private:
  void Check();

  const TTickClock& FClock;
  std::int64_t FDueTick;
  std::function<void()> FAction;
  QTimer FTimer;
  bool FDone = false;
};

}  // namespace reefdesk
