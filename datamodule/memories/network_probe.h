// What the e-mail pages ask of the PC's network: its first DNS server, to
// look names up, and whether it is on line. Behind one small interface so
// that tests can give any answer.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <span>

namespace reefdesk::memories {

class TNetworkProbe {
 public:
  virtual ~TNetworkProbe() = default;
  // The address text of the PC's first IPv4 DNS server; nothing when none is
  // known.
  virtual std::optional<QString> DnsServerAddress() = 0;
  // Whether the PC is on line.
  virtual bool IsOnline() = 0;
};

// The first "nameserver" of a resolver configuration text whose address is
// an IPv4 address; comment lines and other keywords are skipped.
std::optional<QString> FirstIPv4NameServer(QByteArrayView resolverConfiguration);

// A network interface as the on-line test sees it.
struct TInterfaceState {
  bool Up = false;
  bool Loopback = false;
  bool HasAddress = false;
};

// On line by the interfaces alone: one that is up, not the loopback and has
// an address.
bool AnyInterfaceOnline(std::span<const TInterfaceState> interfaces);

// The PC's own network: the resolver configuration file, and the system's
// reachability when a network-information backend loads, else the
// interfaces.
class TSystemNetworkProbe final : public TNetworkProbe {
 public:
  explicit TSystemNetworkProbe(
      QString resolverConfigurationFile = QStringLiteral("/etc/resolv.conf"));

  std::optional<QString> DnsServerAddress() override;
  bool IsOnline() override;

 private:
  QString FResolverConfigurationFile;
};

}  // namespace reefdesk::memories
