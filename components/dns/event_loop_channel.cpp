/*
 * Runs a c-ares query to its end inside a nested Qt event loop. c-ares reports which sockets it
 * wants watched, Watch turns that into notifiers, and their signals and the timer both lead to
 * Process, which lets c-ares read, write or give up. The Answered callback stores the result and
 * ends the loop, so that Query can return it. One query runs at a time, since the answer and the
 * loop pointer are single members.
 */
#include "event_loop_channel.h"

#include <ares.h>
#include <arpa/nameser.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <mutex>

namespace reefdesk::dns {

namespace {

// The library's global state needs a single initialisation per process, however many channels are
// made.
void InitialiseLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

}  // namespace

TEventLoopChannel::TEventLoopChannel(const TDnsServer& server) {
  InitialiseLibraryOnce();
  ares_options options{};
  // Milliseconds, which holds only together with ARES_OPT_TIMEOUTMS in the mask below.
  options.timeout = static_cast<int>(server.Timeout.count());
  options.tries = 1;
  options.flags = ARES_FLAG_NOSEARCH | ARES_FLAG_NOALIASES;
  options.sock_state_cb = &TEventLoopChannel::SocketStateChanged;
  options.sock_state_cb_data = this;
  FInitStatus = ares_init_options(
      &FChannel, &options,
      ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES | ARES_OPT_FLAGS | ARES_OPT_SOCK_STATE_CB);
  if (FInitStatus == ARES_SUCCESS) {
    const QByteArray csv =
        (server.Address + QLatin1Char(':') + QString::number(server.Port)).toLatin1();
    FInitStatus = ares_set_servers_ports_csv(FChannel, csv.constData());
  }
  FTimeout.setSingleShot(true);
  // With no socket given, c-ares only deals with queries whose time has run out.
  QObject::connect(&FTimeout, &QTimer::timeout, &FNotifierOwner,
                   [this] { Process(ARES_SOCKET_BAD, ARES_SOCKET_BAD); });
}

TEventLoopChannel::~TEventLoopChannel() {
  // c-ares may still call back from here as it closes sockets and ends queries; the members those
  // callbacks use are alive until this body is done.
  if (FChannel != nullptr) ares_destroy(FChannel);
}

TRawAnswer TEventLoopChannel::Query(const QString& name, int recordType) {
  if (FInitStatus != ARES_SUCCESS) return {FInitStatus, {}};
  // An answer left from an earlier query would otherwise be returned for this one.
  FAnswer.reset();
  const QByteArray ascii = name.toLatin1();
  ares_query(FChannel, ascii.constData(), ns_c_in, recordType, &TEventLoopChannel::Answered, this);
  ScheduleTimeout();
  // c-ares can answer during ares_query itself, for instance on a malformed name. FLoop is still
  // null then, so entering the loop would wait for a quit that has already been missed.
  if (!FAnswer) {
    QEventLoop loop;
    FLoop = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    FLoop = nullptr;
  }
  FTimeout.stop();
  // The loop can also be ended from elsewhere, such as by the application quitting; with no answer
  // stored, that counts as a time-out.
  return FAnswer.value_or(TRawAnswer{ARES_ETIMEOUT, {}});
}

void TEventLoopChannel::SocketStateChanged(void* data, ares_socket_t socket, int readable,
                                           int writable) {
  static_cast<TEventLoopChannel*>(data)->Watch(socket, readable != 0, writable != 0);
}

void TEventLoopChannel::Answered(void* data, int status, int, unsigned char* reply, int length) {
  auto* channel = static_cast<TEventLoopChannel*>(data);
  // The reply buffer belongs to c-ares and is valid only during this callback, hence the deep
  // copy.
  channel->FAnswer =
      TRawAnswer{status, reply != nullptr ? QByteArray(reinterpret_cast<const char*>(reply), length)
                                          : QByteArray()};
  if (channel->FLoop != nullptr) channel->FLoop->quit();
}

void TEventLoopChannel::Watch(int socket, bool readable, bool writable) {
  TWatch& watch = FWatches[socket];
  const auto follow = [this, socket](QSocketNotifier*& notifier, QSocketNotifier::Type type,
                                     bool wanted) {
    if (!wanted) {
      // The notifier may be the one whose signal runs now: it goes later.
      if (notifier != nullptr) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
      }
      return;
    }
    if (notifier != nullptr) return;
    notifier = new QSocketNotifier(socket, type, &FNotifierOwner);
    const bool reading = type == QSocketNotifier::Read;
    QObject::connect(
        notifier, &QSocketNotifier::activated, &FNotifierOwner, [this, socket, reading] {
          Process(reading ? socket : ARES_SOCKET_BAD, reading ? ARES_SOCKET_BAD : socket);
        });
  };
  follow(watch.Read, QSocketNotifier::Read, readable);
  follow(watch.Write, QSocketNotifier::Write, writable);
  // Drops the entry once neither direction is watched; the watch reference is invalid from here
  // on.
  if (watch.Read == nullptr && watch.Write == nullptr) FWatches.erase(socket);
}

void TEventLoopChannel::Process(int readSocket, int writeSocket) {
  ares_process_fd(FChannel, readSocket, writeSocket);
  // Each step can answer the query or move its deadline, so the timer is set anew.
  ScheduleTimeout();
}

void TEventLoopChannel::ScheduleTimeout() {
  timeval wait{};
  if (FAnswer || ares_timeout(FChannel, nullptr, &wait) == nullptr) {
    FTimeout.stop();
    return;
  }
  // Rounded up, plus one, so the timer does not fire before the deadline: 1 s and 500 µs gives
  // 1001, then 1002 ms.
  const auto ms = wait.tv_sec * 1000 + (wait.tv_usec + 999) / 1000;
  FTimeout.start(static_cast<int>(ms) + 1);
}

}  // namespace reefdesk::dns
