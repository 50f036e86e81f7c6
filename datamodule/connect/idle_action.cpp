#include "idle_action.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace reefdesk::connect {

namespace {

// The main loop runs at this level; a modal box or a nested loop runs deeper.
constexpr int kMainLoopLevel = 1;

const QEvent::Type kRunEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

}  // namespace

// Receives the action's own events: the run, and the wake after a nested
// loop, which is a deferred-delete event, the one kind Qt delivers only once
// control has returned to the loop that was running when it was posted. The
// waker takes it as that wake and is never deleted by it.
class TIdleAction::TWaker final : public QObject {
 public:
  explicit TWaker(TIdleAction& owner) : FOwner(owner) {}

  bool event(QEvent* event) override {
    if (event->type() == QEvent::DeferredDelete) {
      FOwner.NestedLoopReturned();
      return true;
    }
    if (event->type() == kRunEvent) {
      FOwner.Run();
      return true;
    }
    return QObject::event(event);
  }

 private:
  TIdleAction& FOwner;
};

TIdleAction::TIdleAction(std::function<void()> action)
    : FAction(std::move(action)), FWaker(std::make_unique<TWaker>(*this)) {}

TIdleAction::~TIdleAction() { StopWatching(); }

void TIdleAction::Schedule() {
  if (FScheduled) return;
  FScheduled = true;
  // Before any loop runs (at start, or where events are driven by hand) the
  // next pass of events is the moment.
  if (LoopLevel() == 0) {
    PostRun();
  } else {
    WatchForSleep();
  }
}

void TIdleAction::Cancel() {
  FScheduled = false;
  StopWatching();
}

bool TIdleAction::CanRun() const { return !Busy() && LoopLevel() <= kMainLoopLevel; }

void TIdleAction::WatchForSleep() {
  if (FSleepWatch || FWaitingForNestedLoop) return;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return;
  FSleepWatch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FWaker.get(),
                                 [this] { LoopSleeps(); });
}

void TIdleAction::StopWatching() {
  QObject::disconnect(FSleepWatch);
  FSleepWatch = {};
}

void TIdleAction::LoopSleeps() {
  ++FWakeUps;
  if (LoopLevel() > kMainLoopLevel) {
    // A box sleeps until the user acts: so does the action, until the box
    // has closed.
    StopWatching();
    WaitForNestedLoopToReturn();
    return;
  }
  // Work that holds the action off and waits itself: the main loop's next
  // sleep is the moment.
  if (Busy()) return;
  StopWatching();
  PostRun();
}

void TIdleAction::WaitForNestedLoopToReturn() {
  FWaitingForNestedLoop = true;
  QCoreApplication::postEvent(FWaker.get(), new QDeferredDeleteEvent());
}

void TIdleAction::NestedLoopReturned() {
  ++FWakeUps;
  FWaitingForNestedLoop = false;
  if (FScheduled) WatchForSleep();
}

void TIdleAction::PostRun() {
  if (FRunPosted) return;
  FRunPosted = true;
  QCoreApplication::postEvent(FWaker.get(), new QEvent(kRunEvent));
}

void TIdleAction::Run() {
  FRunPosted = false;
  ++FWakeUps;
  if (!FScheduled) return;
  // A box or work may have begun since the loop slept.
  if (!CanRun()) {
    WatchForSleep();
    return;
  }
  FScheduled = false;
  FAction();
}

}  // namespace reefdesk::connect
