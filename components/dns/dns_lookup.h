// The two look-ups of the e-mail and time-server sheets, asked of one DNS
// server through c-ares, which also reads the replies: a host name's IPv4
// address (following a CNAME chain to the target's A record), and the host
// name of an address (PTR).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "event_loop_channel.h"

namespace reefdesk::dns {

enum class TLookupStatus {
  Found,
  NoAnswer,  // the server answered without a usable record
  Failed,    // an error code, no answer in time, or no query possible
};

struct TAddressLookup {
  TLookupStatus Status = TLookupStatus::Failed;
  std::array<std::uint8_t, 4> Address{};
};

struct TNameLookup {
  TLookupStatus Status = TLookupStatus::Failed;
  QString Name;
};

// The A record of name, or of the end of its CNAME chain when the server
// gives both. The caller checks the name first (IsLookupName).
TAddressLookup LookUpAddress(const TDnsServer& server, const QString& name);
// The host name the PTR record of address gives; with several, the last.
TNameLookup LookUpName(const TDnsServer& server, const std::array<std::uint8_t, 4>& address);

}  // namespace reefdesk::dns
