/*
 * Runs a worker that sleeps, hands over one tick and then waits until TickDone takes it back, so
 * ticks never pile up. FMutex guards the flags and the sleep time, and FWake wakes the worker to
 * look at them again. While inactive it parks with FSuspended set; End raises FTerminated and
 * joins.
 */
#include "legacy/refresh_thread.h"

#include <chrono>

namespace reefdesk {

TRefreshThread::TRefreshThread(THandOver handOver, int sleepTime)
    : FHandOver(std::move(handOver)), FSleepTime(sleepTime) {}

TRefreshThread::~TRefreshThread() { End(); }

void TRefreshThread::SetActive(bool active) {
  std::lock_guard lock(FMutex);
  FActive = active;
  if (active) FSuspended = false;
  FWake.notify_all();
}

bool TRefreshThread::Active() const {
  std::lock_guard lock(FMutex);
  return FActive;
}

bool TRefreshThread::Suspended() const {
  std::lock_guard lock(FMutex);
  return FSuspended;
}

void TRefreshThread::SetSleepTime(int ms) {
  std::lock_guard lock(FMutex);
  FSleepTime = ms;
}

int TRefreshThread::SleepTime() const {
  std::lock_guard lock(FMutex);
  return FSleepTime;
}

bool TRefreshThread::TickAwaited() const {
  std::lock_guard lock(FMutex);
  return FTickPending && !FTerminated;
}

void TRefreshThread::TickDone() {
  std::lock_guard lock(FMutex);
  FTickPending = false;
  FWake.notify_all();
}

void TRefreshThread::End() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
    FWake.notify_all();
  }
  // Joined outside the lock, because the worker needs FMutex to leave its wait.
  wait();
}

void TRefreshThread::run() {
  std::unique_lock lock(FMutex);
  while (!FTerminated) {
    if (!FActive) {
      FSuspended = true;
      FWake.wait(lock, [this] { return FActive || FTerminated; });
      FSuspended = false;
      continue;
    }
    // Only the end cuts this sleep short; a new sleep time counts from the next round.
    FWake.wait_for(lock, std::chrono::milliseconds(FSleepTime), [this] { return FTerminated; });
    if (FTerminated) break;
    // The tick is posted while the lock is held, so that no post can follow
    // the end; the worker then waits for the tick or the end.
    FTickPending = true;
    // Runs under FMutex, so it must not wait for a thread that calls TickDone.
    FHandOver();
    FWake.wait(lock, [this] { return !FTickPending || FTerminated; });
  }
}

}  // namespace reefdesk
