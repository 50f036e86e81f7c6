// The worker of a data refresher: while active it sleeps, hands a tick to the
// refresher's own thread (the user-interface thread) and waits until that
// tick has run. While inactive it waits on a condition instead, so an enable
// is never lost, and ending it wakes it from every wait: the owner's
// destructor can end it at any moment without a further tick.
#pragma once

#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace reefdesk {

class TRefreshThread : public QThread {
 public:
  // Posts the tick to the user-interface thread; the tick must end with
  // TickDone().
  using THandOver = std::function<void()>;

  TRefreshThread(THandOver handOver, int sleepTime);
  ~TRefreshThread() override;  // ends the thread

  void SetActive(bool active);
  bool Active() const;
  // True while the worker waits to be made active.
  bool Suspended() const;
  void SetSleepTime(int ms);
  int SleepTime() const;

  // Whether the tick handed over is still awaited (false once ended).
  bool TickAwaited() const;
  // The tick handed over has run: the worker goes on.
  void TickDone();
  // Ends the worker and waits for it.
  void End();

 protected:
  void run() override;

 private:
  THandOver FHandOver;
  mutable std::mutex FMutex;
  std::condition_variable FWake;
  bool FActive = false;
  bool FSuspended = true;
  bool FTerminated = false;
  bool FTickPending = false;
  int FSleepTime;
};

}  // namespace reefdesk
