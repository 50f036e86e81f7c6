// The bus's answer time-out of a poll cycle: short while the cycle runs and
// back to its value on every way out.
#pragma once

#include "connection/kry_ms_connection.h"

namespace reefdesk::poll {

// The answer time-out of a poll cycle, in ms: a unit that does not answer
// costs little.
constexpr int kPollAnswerTimeoutMs = 50;

class TAnswerTimeout {
 public:
  TAnswerTimeout(TKryMsConnection& connection, int ms)
      : FConnection(connection), FSaved(connection.GetAnswerTimeout()) {
    FConnection.SetAnswerTimeout(ms);
  }
  ~TAnswerTimeout() { FConnection.SetAnswerTimeout(FSaved); }
  TAnswerTimeout(const TAnswerTimeout&) = delete;
  TAnswerTimeout& operator=(const TAnswerTimeout&) = delete;

 private:
  TKryMsConnection& FConnection;
  int FSaved;
};

}  // namespace reefdesk::poll
