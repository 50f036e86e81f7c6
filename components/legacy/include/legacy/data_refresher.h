// TDataRefresher: polls data of the older model periodically. Components
// register with a key (a CodeWord and an element index) and an interval;
// every due registration receives the freshly read bytes: a datum through
// SetFromBuffer, any other object as WM_DATAAVAILABLE. Registrations sharing
// a key share one read per tick. The timing runs in a worker thread; the
// reads and deliveries run in the thread the refresher lives in (the
// user-interface thread), one tick at a time, without the connection's lock.
#pragma once

#include <QObject>

#include <map>
#include <memory>

#include "components/component.h"
#include "legacy/refresh_table.h"
#include "tick_clock.h"

namespace reefdesk {

class TKryConnection;
class TRefreshThread;

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TDataRefresher : public QObject, public TComponent {
 public:
  explicit TDataRefresher(std::string name = {}, const TTickClock& clock = SystemTickClock());
  // Drops the registrations, then ends the worker; a tick already handed
  // over is not run.
  ~TDataRefresher() override;

  TKryConnection* GetConnection() const { return FConnection; }
  void SetConnection(TKryConnection* connection);
  int GetSleepTime() const;
  void SetSleepTime(int ms);  // <= 0 ignored
  TThreadPriority GetPriority() const { return FPriority; }
  void SetPriority(TThreadPriority priority);

  // interval < 1: false. Registering a target again for the same key only
  // changes its interval and makes it due at once. A target destroyed while
  // registered loses its registrations.
  bool AddRefresh(QObject* target, int interval, kryserial::TCodeWord key, int index);
  void RemoveRefresh(QObject* target, kryserial::TCodeWord key, int index);
  void SuspendRefresh(QObject* target, kryserial::TCodeWord key, int index);
  void ResumeRefresh(QObject* target, kryserial::TCodeWord key, int index);
  void RemoveAll();
  // Reads and delivers every registration at once, suspended or not, when a
  // tick could run (enabled, connection loaded and connected).
  void ReloadAll();

  // Ticks follow every SleepTime milliseconds while enabled.
  void SetEnabled(bool enabled);
  // Lets a pending tick run first; true while the worker is not suspended.
  bool GetEnabled();

  // One tick, in the calling thread: nothing unless enabled and the
  // connection's library is loaded and connected (the tick never loads it).
  void Tick();

 protected:
  void Notification(TComponent* removed) override;

 private:
  void RunHandedOverTick();
  void Watch(QObject* target);
  void Unwatch(QObject* target);
  static void Deliver(QObject* target, const unsigned char* buffer);

  const TTickClock& FClock;
  TKryConnection* FConnection = nullptr;
  TThreadPriority FPriority = tpNormal;
  TRefreshTable FTable;
  std::map<QObject*, QMetaObject::Connection> FWatched;
  bool FReloadAll = false;
  std::unique_ptr<TRefreshThread> FThread;
};

}  // namespace reefdesk
