/*
 * Answers DNS queries over UDP from tables that the test fills beforehand. A datagram wakes Serve,
 * which has Reply parse the question, note it, look it up and encode the answer; an empty result
 * means that nothing is sent. Table keys and questions pass through the same normalising helpers,
 * so capitals and a final dot make no difference. Entries must be in place before the look-up
 * starts, because the reply is built when the query is read.
 */
#include "fake_dns_server.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringList>

namespace reefdesk::test {

namespace {

constexpr int kHeaderLength = 12;
constexpr std::uint16_t kClassIn = 1;
constexpr std::uint32_t kTimeToLive = 60;
// Reply, recursion desired and available.
constexpr std::uint16_t kReplyFlags = 0x8180;

// DNS numbers go out high byte first, whatever the byte order of the machine.
void Append16(QByteArray& bytes, std::uint16_t value) {
  bytes.append(static_cast<char>(value >> 8));
  bytes.append(static_cast<char>(value & 0xFF));
}

void Append32(QByteArray& bytes, std::uint32_t value) {
  Append16(bytes, static_cast<std::uint16_t>(value >> 16));
  Append16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Writes a length byte before each label and a zero byte at the end, without compression:
// "mx.example.net" becomes 2 mx 7 example 3 net 0. Labels must stay below 64 characters, as longer
// lengths have another meaning in DNS.
QByteArray EncodedName(const QString& name) {
  QByteArray bytes;
  for (const QString& label : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
    const QByteArray ascii = label.toLatin1();
    bytes.append(static_cast<char>(ascii.size()));
    bytes.append(ascii);
  }
  bytes.append('\0');
  return bytes;
}

// Joins name and type, so "Mail.Example.org." with type 1 gives "mail.example.org 1".
QString Key(const QString& name, std::uint16_t type) {
  QString bare = name.toLower();
  if (bare.endsWith(QLatin1Char('.'))) bare.chop(1);
  return bare + QLatin1Char(' ') + QString::number(type);
}

// Type 0 adds a blank and one digit, and cutting these two characters leaves the normalised name.
QString BareName(const QString& name) { return Key(name, 0).chopped(2); }

}  // namespace

TFakeDnsServer::TFakeDnsServer() {
  // Port 0 lets the system pick a free one, which Port then reports, so tests running side by side
  // do not collide.
  FSocket.bind(QHostAddress::LocalHost, 0);
  QObject::connect(&FSocket, &QUdpSocket::readyRead, &FSocket, [this] { Serve(); });
}

void TFakeDnsServer::Answer(const QString& name, std::uint16_t type, std::vector<TRecord> records) {
  FAnswers[Key(name, type)] = std::move(records);
}

void TFakeDnsServer::Fail(const QString& name, std::uint8_t replyCode) {
  FFailures[BareName(name)] = replyCode;
}

void TFakeDnsServer::Ignore(const QString& name) { FIgnored.insert(BareName(name)); }

void TFakeDnsServer::Serve() {
  // One signal may stand for several datagrams, so the queue is emptied before returning.
  while (FSocket.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = FSocket.receiveDatagram();
    const QByteArray reply = Reply(datagram.data());
    if (!reply.isEmpty())
      FSocket.writeDatagram(reply, datagram.senderAddress(), datagram.senderPort());
  }
}

QByteArray TFakeDnsServer::Reply(const QByteArray& query) {
  if (query.size() <= kHeaderLength) return {};
  // The question: labels from byte 12, then type and class.
  QStringList labels;
  int at = kHeaderLength;
  while (at < query.size() && query[at] != 0) {
    const int length = static_cast<unsigned char>(query[at]);
    labels.append(QString::fromLatin1(query.mid(at + 1, length)));
    at += length + 1;
  }
  // Skips the zero byte that ends the name and the four bytes of type and class.
  const int questionEnd = at + 1 + 4;
  // Also catches a label whose length points past the end, before the type is read below.
  if (questionEnd > query.size()) return {};
  const auto type = static_cast<std::uint16_t>(static_cast<unsigned char>(query[at + 1]) << 8 |
                                               static_cast<unsigned char>(query[at + 2]));
  const QString name = labels.join(QLatin1Char('.'));
  // Noted before the check for ignored names, so a test can count questions that get no reply.
  FQuestions.push_back(Key(name, type));
  if (FIgnored.count(BareName(name))) return {};

  std::uint8_t replyCode = 0;
  if (const auto failure = FFailures.find(BareName(name)); failure != FFailures.end())
    replyCode = failure->second;
  std::vector<TRecord> records;
  if (replyCode == 0)
    if (const auto found = FAnswers.find(Key(name, type)); found != FAnswers.end())
      records = found->second;

  // The first two bytes are the query's identifier, by which the asker matches the reply.
  QByteArray reply = query.left(2);
  // The reply code takes the low four bits of the flags, which are zero in the constant.
  Append16(reply, kReplyFlags | replyCode);
  Append16(reply, 1);
  // The counts of the header follow in fixed order: one question, the answers, then no authority
  // and no additional records.
  Append16(reply, static_cast<std::uint16_t>(records.size()));
  Append16(reply, 0);
  Append16(reply, 0);
  // Repeats the question alone; whatever else the query carries after it is left out, in keeping
  // with the zero counts above.
  reply.append(query.mid(kHeaderLength, questionEnd - kHeaderLength));
  for (const TRecord& record : records) {
    reply.append(EncodedName(record.Owner));
    Append16(reply, record.Type);
    Append16(reply, kClassIn);
    Append32(reply, kTimeToLive);
    QByteArray data;
    if (record.Type == kTypeA)
      Append32(data, QHostAddress(record.Data).toIPv4Address());
    else
      data = EncodedName(record.Data);
    // The length precedes the data, so the data is encoded into its own buffer first.
    Append16(reply, static_cast<std::uint16_t>(data.size()));
    reply.append(data);
  }
  return reply;
}

}  // namespace reefdesk::test
