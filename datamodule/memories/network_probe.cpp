/*
 * Answers the pages' two network questions from the operating system. The DNS answer comes from
 * reading the resolver file and handing its text to FirstIPv4NameServer; the on-line answer comes
 * from the system's reachability, with a snapshot of the interfaces as the fallback. Parsing and
 * judging work on plain data passed in, so they can be exercised without a file or a network.
 */
#include "network_probe.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <vector>

namespace reefdesk::memories {

namespace {

// A resolver configuration is a few lines; anything longer is not one.
constexpr qint64 kLongestConfiguration = 64 * 1024;

// Looks at the first character alone, so the caller trims the line first; the empty check must
// precede front(), which needs at least one character.
bool IsCommentLine(QByteArrayView line) {
  return !line.isEmpty() && (line.front() == '#' || line.front() == ';');
}

std::optional<QString> IPv4AddressText(QByteArrayView token) {
  const QString text = QString::fromLatin1(token);
  const QHostAddress address(text);
  // Only the plain dotted form: the parser also takes shorthands such as
  // "10.1", which the designed answer never holds.
  if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() != text)
    return std::nullopt;
  return text;
}

std::vector<TInterfaceState> SystemInterfaces() {
  std::vector<TInterfaceState> states;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const QNetworkInterface::InterfaceFlags flags = interface.flags();
    // An interface counts as up only when it is both enabled and running, so one that is enabled
    // but not running does not make the PC on line.
    states.push_back(
        {flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning),
         flags.testFlag(QNetworkInterface::IsLoopBack), !interface.addressEntries().isEmpty()});
  }
  return states;
}

}  // namespace

std::optional<QString> FirstIPv4NameServer(QByteArrayView resolverConfiguration) {
  for (const QByteArray& rawLine : resolverConfiguration.toByteArray().split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (IsCommentLine(line)) continue;
    // simplified() turns tabs and runs of blanks into single spaces, so the address is words[1]
    // however the line is spaced.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 2 || words[0] != "nameserver") continue;
    if (std::optional<QString> address = IPv4AddressText(words[1])) return address;
  }
  return std::nullopt;
}

bool AnyInterfaceOnline(std::span<const TInterfaceState> interfaces) {
  for (const TInterfaceState& state : interfaces)
    if (state.Up && !state.Loopback && state.HasAddress) return true;
  return false;
}

TSystemNetworkProbe::TSystemNetworkProbe(QString resolverConfigurationFile)
    : FResolverConfigurationFile(std::move(resolverConfigurationFile)) {}

std::optional<QString> TSystemNetworkProbe::DnsServerAddress() {
  QFile file(FResolverConfigurationFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return FirstIPv4NameServer(file.read(kLongestConfiguration));
}

bool TSystemNetworkProbe::IsOnline() {
  // instance() is null until a backend has loaded, so it may be used only inside this branch.
  if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
    switch (QNetworkInformation::instance()->reachability()) {
      case QNetworkInformation::Reachability::Online:
        return true;
      case QNetworkInformation::Reachability::Disconnected:
      case QNetworkInformation::Reachability::Local:
      case QNetworkInformation::Reachability::Site:
        return false;
      case QNetworkInformation::Reachability::Unknown:
        break;  // the backend cannot tell: ask the interfaces
    }
  }
  const std::vector<TInterfaceState> interfaces = SystemInterfaces();
  return AnyInterfaceOnline(interfaces);
}

}  // namespace reefdesk::memories
