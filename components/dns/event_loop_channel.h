// One c-ares channel that asks a single DNS server and runs from the Qt event
// loop: its sockets are watched by socket notifiers and its time-outs by a
// timer, so that the window keeps painting while a query waits. User input
// is held back meanwhile and handled once the answer is in.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

class QEventLoop;
class QSocketNotifier;
struct ares_channeldata;

namespace reefdesk::dns {

struct TDnsServer {
  QString Address;  // IPv4, dotted
  std::uint16_t Port = 53;
  std::chrono::milliseconds Timeout{5000};
};

// What one query brought: the c-ares status and the reply's bytes.
struct TRawAnswer {
  int Status = 0;
  QByteArray Reply;
};

class TEventLoopChannel {
 public:
  explicit TEventLoopChannel(const TDnsServer& server);
  ~TEventLoopChannel();
  TEventLoopChannel(const TEventLoopChannel&) = delete;
  TEventLoopChannel& operator=(const TEventLoopChannel&) = delete;

  // Asks for name with the record type (ns_t_a, ns_t_ptr) in class IN, one
  // try, and waits for the answer or the time-out while the event loop runs.
  TRawAnswer Query(const QString& name, int recordType);

 private:
  struct TWatch {
    QSocketNotifier* Read = nullptr;
    QSocketNotifier* Write = nullptr;
  };
  static void SocketStateChanged(void* data, int socket, int readable, int writable);
  static void Answered(void* data, int status, int timeouts, unsigned char* reply, int length);
  void Watch(int socket, bool readable, bool writable);
  void Process(int readSocket, int writeSocket);
  void ScheduleTimeout();

  ares_channeldata* FChannel = nullptr;
  int FInitStatus = 0;
  QObject FNotifierOwner;
  std::map<int, TWatch> FWatches;
  QTimer FTimeout;
  QEventLoop* FLoop = nullptr;
  std::optional<TRawAnswer> FAnswer;
};

}  // namespace reefdesk::dns
