// An action that runs at the next moment the main event loop is idle, never
// inside a modal box or another nested loop and never while work that holds
// a busy guard (a connect, a poll cycle, a load) is on the stack, so that it
// never runs under the work that asked for it.
//
// It waits without a timer. The idle moment is the main loop going to sleep.
// When a box's loop goes to sleep instead, the action stops listening and
// leaves an event that Qt holds back until that loop has returned; while the
// box is open the program sleeps as if nothing were scheduled.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace reefdesk::connect {

class TIdleAction {
 public:
  explicit TIdleAction(std::function<void()> action);
  ~TIdleAction();
  TIdleAction(const TIdleAction&) = delete;
  TIdleAction& operator=(const TIdleAction&) = delete;

  // Asks for the action once; asking again before it ran changes nothing.
  void Schedule();
  void Cancel();
  bool Scheduled() const { return FScheduled; }
  // How often the action has woken to see whether it could run.
  int WakeUps() const { return FWakeUps; }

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
  class TWaker;

  // Whether the action may run here: from the main loop, nothing holding it.
  bool CanRun() const;
  // Listens for the loop that runs now going to sleep.
  void WatchForSleep();
  void StopWatching();
  void LoopSleeps();
  // A nested loop went to sleep: wakes once that loop has returned.
  void WaitForNestedLoopToReturn();
  void NestedLoopReturned();
  // Runs the action from an ordinary event at the loop's next pass.
  void PostRun();
  void Run();

  std::function<void()> FAction;
  const std::unique_ptr<TWaker> FWaker;
  QMetaObject::Connection FSleepWatch;
  bool FScheduled = false;
  bool FWaitingForNestedLoop = false;
  bool FRunPosted = false;
  int FWakeUps = 0;
  int FBusyDepth = 0;
};

}  // namespace reefdesk::connect
