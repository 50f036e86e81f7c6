// The wait for a test e-mail the Ethernet module was asked to send: started
// by the test command, checked at the end of every poll cycle until the
// module reports it sent, failed or idle, or 30 s have passed. Whatever ends
// the wait ends it before the user is told, so that a poll arriving while a
// box is open finds nothing more to report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace reefdesk {

class TTestMailWatch {
 public:
  static constexpr std::uint64_t kTimeoutMs = 30000;

  enum class TOutcome {
    None,      // no test mail waited for
    Sending,   // still waiting
    TimedOut,  // no answer within the time-out
    Sent,
    Failed,
    Idle,  // the module has nothing to send
  };

  // The test command: the wait starts at now (ms).
  void Start(std::uint64_t now) { FStart = now; }
  bool Waiting() const { return FStart.has_value(); }
  // One check: after the time-out nothing is read; otherwise readStatus gives
  // the module's TestMailStatus (2 sent, 3 failed, 0 idle, else sending).
  TOutcome Check(std::uint64_t now, const std::function<int()>& readStatus);

 private:
  std::optional<std::uint64_t> FStart;
};

}  // namespace reefdesk
