// An action that runs at the next moment the main event loop is idle: from a
// zero-interval timer that fires only from the main loop. While a modal box
// or another nested loop is open, or while work that holds a busy guard
// (a connect, a poll cycle, a load) is on the stack, it fires again later
// instead, so that the action never runs under the work that asked for it.
#pragma once

#include <QTimer>
#include <functional>

namespace reefdesk::connect {

class TIdleAction {
 public:
  explicit TIdleAction(std::function<void()> action);
  TIdleAction(const TIdleAction&) = delete;
  TIdleAction& operator=(const TIdleAction&) = delete;

  // Asks for the action once; asking again before it ran changes nothing.
  void Schedule();
  void Cancel();
  bool Scheduled() const { return FTimer.isActive(); }

  // Holds the action off for its lifetime.
  class TBusy {
   public:
    explicit TBusy(TIdleAction& owner) : FOwner(owner) { ++FOwner.FBusyDepth; }
    ~TBusy() { --FOwner.FBusyDepth; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

   private:
    TIdleAction& FOwner;
  };
  bool Busy() const { return FBusyDepth > 0; }

 private:
  void Fire();

  std::function<void()> FAction;
  QTimer FTimer;
  int FBusyDepth = 0;
};

}  // namespace reefdesk::connect
