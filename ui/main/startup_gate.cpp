/*
 * Re-arms one single-shot timer until the injected clock reaches the due tick, then queues the
 * action on the event loop, so that it never runs inside the constructor.
 */
#include "startup_gate.h"

#include <algorithm>

namespace reefdesk {

TStartupGate::TStartupGate(const TTickClock& clock, std::int64_t startTick, std::int64_t delayMs,
                           std::function<void()> action, QObject* parent)
    : QObject(parent), FClock(clock), FDueTick(startTick + delayMs), FAction(std::move(action)) {
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TStartupGate::Check);
  Check();
}

void TStartupGate::Check() {
  const std::int64_t now = FClock.NowMs();
  if (now < FDueTick) {
    // On an exact clock, 120 ms left are waited as 50, 50 and 20.
    FTimer.start(static_cast<int>(std::min(FDueTick - now, kRecheckMs)));
    return;
  }
  // Due: run at the first idle moment of the loop.
  QTimer::singleShot(0, this, [this] {
    if (FDone) return;
    FDone = true;
    FAction();
  });
}

}  // namespace reefdesk
