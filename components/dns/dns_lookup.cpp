/*
 * Carries out the address and reverse look-ups: each opens its own channel to the server, waits in
 * Query for the raw reply, lets c-ares parse it and copies the result into a plain struct. Query
 * errors and parse errors go through the same status mapping. The host entries c-ares allocates
 * are freed here on each path.
 */
#include "dns_lookup.h"

#include <ares.h>
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>

namespace reefdesk::dns {

namespace {

const unsigned char* Bytes(const QByteArray& reply) {
  return reinterpret_cast<const unsigned char*>(reply.constData());
}

// Only "no data" counts as an answer without a record; other codes, a name that does not exist
// included, become Failed.
TLookupStatus StatusOf(int aresStatus) {
  return aresStatus == ARES_ENODATA ? TLookupStatus::NoAnswer : TLookupStatus::Failed;
}

QString ReverseName(const std::array<std::uint8_t, 4>& address) {
  return QStringLiteral("%4.%3.%2.%1.in-addr.arpa")
      .arg(address[0])
      .arg(address[1])
      .arg(address[2])
      .arg(address[3]);
}

}  // namespace

TAddressLookup LookUpAddress(const TDnsServer& server, const QString& name) {
  TEventLoopChannel channel(server);
  const TRawAnswer answer = channel.Query(name, ns_t_a);
  if (answer.Status != ARES_SUCCESS) return {StatusOf(answer.Status), {}};
  ares_addrttl addresses[1];
  // Goes in as the capacity of addresses and comes back as the number filled in.
  int count = 1;
  hostent* host = nullptr;
  const int parsed = ares_parse_a_reply(Bytes(answer.Reply), static_cast<int>(answer.Reply.size()),
                                        &host, addresses, &count);
  // Can go before the checks, because the address is taken from the addresses array and not from
  // host.
  if (host != nullptr) ares_free_hostent(host);
  if (parsed != ARES_SUCCESS) return {StatusOf(parsed), {}};
  if (count < 1) return {TLookupStatus::NoAnswer, {}};
  TAddressLookup found{TLookupStatus::Found, {}};
  // In host order the first octet is the top byte, so the shifts 24, 16, 8 and 0 yield the octets
  // in written order.
  const std::uint32_t bits = ntohl(addresses[0].ipaddr.s_addr);
  for (int i = 0; i < 4; ++i)
    found.Address[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
  return found;
}

TNameLookup LookUpName(const TDnsServer& server, const std::array<std::uint8_t, 4>& address) {
  TEventLoopChannel channel(server);
  const TRawAnswer answer = channel.Query(ReverseName(address), ns_t_ptr);
  if (answer.Status != ARES_SUCCESS) return {StatusOf(answer.Status), {}};
  hostent* host = nullptr;
  const int parsed =
      ares_parse_ptr_reply(Bytes(answer.Reply), static_cast<int>(answer.Reply.size()),
                           address.data(), static_cast<int>(address.size()), AF_INET, &host);
  if (parsed != ARES_SUCCESS || host == nullptr) {
    if (host != nullptr) ares_free_hostent(host);
    return {StatusOf(parsed), {}};
  }
  // Every PTR record names the host in turn; the last one stays.
  QString name = QString::fromLatin1(host->h_name);
  for (char** alias = host->h_aliases; alias != nullptr && *alias != nullptr; ++alias)
    name = QString::fromLatin1(*alias);
  // name is already a copy here; h_name and the aliases die with host.
  ares_free_hostent(host);
  return {TLookupStatus::Found, name};
}

}  // namespace reefdesk::dns
