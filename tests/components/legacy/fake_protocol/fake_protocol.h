// The fake older protocol library of the tests: a protocol object over an
// in-memory device that logs every call with its arguments and whether the
// connection's lock was held, and fails or reports a status on demand. The
// test reaches its state through the extra export FakeProtocolControl.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "legacy/kry_serial_protocol.h"

namespace reefdesk::test {

struct TFakeProtocolCall {
  std::string Name;
  std::vector<long long> Args;
  bool LockHeld = false;
};

struct TFakeProtocolControl {
  kryserial::FILE_VERSION_DATA Version{1, 0, 0, 0};
  bool VersionAnswers = true;
  bool Connected = true;
  // What GetLastStatus answers.
  int Status = 0;
  // Operations (by name) that fail.
  std::set<std::string> Failing;
  // Told on every call: whether the connection's lock is held.
  std::function<bool()> LockProbe;
  // The device: the values of each serial code, and memory by address.
  std::map<int, std::vector<std::int32_t>> Data;
  std::map<int, std::int32_t> Memory;
  // The packet's bytes; a reported length that overrides the true one.
  std::vector<unsigned char> Packet;
  int ReportedPacketLength = -1;
  std::vector<TFakeProtocolCall> Calls;
  int LiveObjects = 0;

  void Reset() { *this = TFakeProtocolControl{}; }
  std::vector<std::int32_t>& Values(kryserial::TCodeWord code) {
    auto& values = Data[static_cast<int>(code & 0xFF)];
    if (values.size() < 1024) values.resize(1024, 0);
    return values;
  }
};

using TFakeProtocolControlExport = TFakeProtocolControl* (*)();

}  // namespace reefdesk::test
