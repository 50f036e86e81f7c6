// A small DNS server for tests, on a UDP port of 127.0.0.1 chosen by the
// system: it answers A and PTR questions from a table of records, with the
// reply code a name is given, and stays silent for names told to. It runs in
// the thread that made it, from the event loop, so that it only answers
// while the caller's look-up lets the loop run.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUdpSocket>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace reefdesk::test {

class TFakeDnsServer {
 public:
  static constexpr std::uint16_t kTypeA = 1;
  static constexpr std::uint16_t kTypeCname = 5;
  static constexpr std::uint16_t kTypePtr = 12;
  static constexpr std::uint8_t kNameError = 3;

  struct TRecord {
    QString Owner;
    std::uint16_t Type;
    QString Data;  // dotted IPv4 for A, a name for CNAME and PTR
  };

  TFakeDnsServer();

  std::uint16_t Port() const { return FSocket.localPort(); }
  // The records the answer to (name, type) carries, in order.
  void Answer(const QString& name, std::uint16_t type, std::vector<TRecord> records);
  // The reply code for every question about name.
  void Fail(const QString& name, std::uint8_t replyCode);
  // No reply at all for questions about name.
  void Ignore(const QString& name);
  // The questions received, as "name type".
  const std::vector<QString>& Questions() const { return FQuestions; }

 private:
  void Serve();
  QByteArray Reply(const QByteArray& query);

  QUdpSocket FSocket;
  std::map<QString, std::vector<TRecord>> FAnswers;  // key "name type"
  std::map<QString, std::uint8_t> FFailures;
  std::set<QString> FIgnored;
  std::vector<QString> FQuestions;
};

}  // namespace reefdesk::test
