#include "idle_action.h"

#include <QThread>

namespace reefdesk::connect {

namespace {

// The main loop runs at this level; a modal box or a nested loop runs deeper.
constexpr int kMainLoopLevel = 1;

}  // namespace

TIdleAction::TIdleAction(std::function<void()> action) : FAction(std::move(action)) {
  FTimer.setInterval(0);
  // A repeating timer: each time it finds the program busy it simply fires
  // again at the next pass of whichever loop runs.
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Fire(); });
}

void TIdleAction::Schedule() {
  if (!FTimer.isActive()) FTimer.start();
}

void TIdleAction::Cancel() { FTimer.stop(); }

void TIdleAction::Fire() {
  if (Busy() || QThread::currentThread()->loopLevel() > kMainLoopLevel) return;
  FTimer.stop();
  FAction();
}

}  // namespace reefdesk::connect
