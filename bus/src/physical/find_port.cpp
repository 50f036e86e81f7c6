// Searching the port table for the port that carries bus traffic.
#include <algorithm>
#include <limits>

#include "physical/bus_physical.h"

namespace krymsbus {
namespace {

// A port carries traffic when this many bytes come within the search time.
constexpr int kTrafficBytes = 3;
constexpr int kSearchTimeoutFactor = 4;

}  // namespace

bool TKryMSBusPhysical::FindPort() noexcept {
  ClearLastError();
  if (IsPortOpen()) {
    RecordError(mbeNotAllowedWhilePortOpen);
    return false;
  }
  const std::string savedName = portName_;
  const unsigned savedPort = port_;
  const int searchTimeoutMs = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{kSearchTimeoutFactor} * answerTimeoutMs_,
                               std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  for (unsigned port = 1; port <= maxPort_; ++port) {
    // A port that is absent or in use is passed over before it is touched.
    if (!PortNumberOpens(port)) continue;
    ClearLastError();
    SetPort(port);
    if (!OpenPort()) continue;
    std::uint8_t traffic[kTrafficBytes];
    int count = kTrafficBytes;
    const bool heard = ReadBytes(traffic, &count, searchTimeoutMs);
    ClosePort();
    if (heard) return true;
  }
  portName_ = savedName;
  port_ = savedPort;
  return false;
}

bool TKryMSBusPhysical::PortNumberOpens(unsigned port) {
  const auto table = ports_->PortTable();
  return port >= 1 && port <= table.size() && ports_->Open(table[port - 1]) != nullptr;
}

}  // namespace krymsbus
