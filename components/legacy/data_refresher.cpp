/*
 * Refreshes a table of targets from a serial connection, each at its own interval. The reading is
 * not done in FThread: its callback queues RunHandedOverTick to the thread this object lives in,
 * and there Tick lets FTable work with the protocol and pass buffers to Deliver. FWatched holds
 * one destroyed connection per target, so that a target that goes away also leaves the table.
 * Adding, removing and clearing must keep FTable and FWatched in step.
 */
#include "legacy/data_refresher.h"

#include <QCoreApplication>

#include "legacy/kry_connection.h"
#include "legacy/kry_serial_data.h"
#include "legacy/refresh_thread.h"

namespace reefdesk {

namespace {

constexpr int kDefaultSleepTime = 20;

QThread::Priority ThreadPriority(TThreadPriority priority) {
  // Indexed by TThreadPriority, so the order must match that enumeration; index 3 gives
  // NormalPriority.
  constexpr QThread::Priority kPriorities[] = {
      QThread::IdlePriority,        QThread::LowestPriority, QThread::LowPriority,
      QThread::NormalPriority,      QThread::HighPriority,   QThread::HighestPriority,
      QThread::TimeCriticalPriority};
  return kPriorities[priority];
}

}  // namespace

TDataRefresher::TDataRefresher(std::string name, const TTickClock& clock)
    : TComponent(std::move(name)), FClock(clock) {
  FThread = std::make_unique<TRefreshThread>(
      [this] {
        QMetaObject::invokeMethod(
            this, [this] { RunHandedOverTick(); }, Qt::QueuedConnection);
      },
      kDefaultSleepTime);
  FThread->start();
  // QThread ignores a priority set before the thread runs, so this has to follow start.
  FThread->setPriority(ThreadPriority(FPriority));
}

TDataRefresher::~TDataRefresher() {
  RemoveAll();
  FThread->End();
  // A tick still queued for this object is dropped with it.
  FThread.reset();
  SetConnection(nullptr);
}

void TDataRefresher::SetConnection(TKryConnection* connection) {
  if (FConnection != nullptr) RemoveFreeNotification(FConnection);
  FConnection = connection;
  if (connection != nullptr) FreeNotification(connection);
}

void TDataRefresher::Notification(TComponent* removed) {
  if (removed == FConnection) FConnection = nullptr;
}

int TDataRefresher::GetSleepTime() const { return FThread->SleepTime(); }

void TDataRefresher::SetSleepTime(int ms) {
  // Zero and negative times are ignored.
  if (ms > 0) FThread->SetSleepTime(ms);
}

void TDataRefresher::SetPriority(TThreadPriority priority) {
  FPriority = priority;
  FThread->setPriority(ThreadPriority(priority));
}

void TDataRefresher::Watch(QObject* target) {
  if (FWatched.contains(target)) return;
  // The target is already inside its QObject destructor when this runs, so its address serves only
  // as a key.
  FWatched[target] = QObject::connect(target, &QObject::destroyed, this, [this, target] {
    FTable.RemoveTarget(target);
    FWatched.erase(target);
  });
}

void TDataRefresher::Unwatch(QObject* target) {
  // A target may have several entries in the table; its watch goes only with the last of them.
  if (FTable.HasTarget(target)) return;
  const auto watch = FWatched.find(target);
  if (watch == FWatched.end()) return;
  QObject::disconnect(watch->second);
  FWatched.erase(watch);
}

bool TDataRefresher::AddRefresh(QObject* target, int interval, kryserial::TCodeWord key,
                                int index) {
  if (!FTable.Add(target, interval, key, index)) return false;
  Watch(target);
  return true;
}

void TDataRefresher::RemoveRefresh(QObject* target, kryserial::TCodeWord key, int index) {
  FTable.Remove(target, key, index);
  Unwatch(target);
}

void TDataRefresher::SuspendRefresh(QObject* target, kryserial::TCodeWord key, int index) {
  FTable.SetActive(target, key, index, false);
}

void TDataRefresher::ResumeRefresh(QObject* target, kryserial::TCodeWord key, int index) {
  FTable.SetActive(target, key, index, true);
}

void TDataRefresher::RemoveAll() {
  FTable.RemoveAll();
  for (auto& [target, watch] : FWatched) QObject::disconnect(watch);
  FWatched.clear();
}

void TDataRefresher::ReloadAll() {
  // The flag reaches FTable through Tick, so a reload needs the same active thread and live
  // connection as a timed tick and otherwise does nothing.
  FReloadAll = true;
  Tick();
  FReloadAll = false;
}

void TDataRefresher::SetEnabled(bool enabled) { FThread->SetActive(enabled); }

bool TDataRefresher::GetEnabled() {
  // Runs waiting events first, a queued tick possibly among them, so callers must be ready for
  // re-entry.
  if (QThread::currentThread() == thread()) QCoreApplication::processEvents();
  return !FThread->Suspended();
}

void TDataRefresher::RunHandedOverTick() {
  // The queued call may arrive when the thread no longer waits for it; then it must neither read
  // nor report.
  if (!FThread->TickAwaited()) return;
  Tick();
  FThread->TickDone();
}

void TDataRefresher::Deliver(QObject* target, const unsigned char* buffer) {
  // A datum takes the buffer directly; other targets get a message that holds only its address,
  // not a copy of the bytes.
  if (auto* datum = dynamic_cast<TKrySerialData*>(target))
    datum->SetFromBuffer(buffer);
  else
    SendDataMessage(target, WM_DATAAVAILABLE, reinterpret_cast<quintptr>(buffer), 0);
}

void TDataRefresher::Tick() {
  if (!FThread->Active() || FConnection == nullptr || !FConnection->IsLoaded()) return;
  kryserial::TKrySerialProtocol* protocol = FConnection->Protocol();
  if (!protocol->IsConnected()) return;
  FTable.Tick(FClock.NowMs(), FReloadAll, *protocol, &TDataRefresher::Deliver);
}

}  // namespace reefdesk
