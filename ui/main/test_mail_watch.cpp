/*
 * Advances a started wait by one check and clears it as soon as an outcome is final.
 */
#include "test_mail_watch.h"

namespace reefdesk {

TTestMailWatch::TOutcome TTestMailWatch::Check(std::uint64_t now,
                                               const std::function<int()>& readStatus) {
  if (!FStart) return TOutcome::None;
  // At exactly 30000 ms the status is still read; at 30001 the wait ends unread.
  if (now - *FStart > kTimeoutMs) {
    FStart.reset();
    return TOutcome::TimedOut;
  }
  TOutcome outcome;
  switch (readStatus()) {
    case 2:
      outcome = TOutcome::Sent;
      break;
    case 3:
      outcome = TOutcome::Failed;
      break;
    case 0:
      outcome = TOutcome::Idle;
      break;
    default:
      return TOutcome::Sending;
  }
  FStart.reset();
  return outcome;
}

}  // namespace reefdesk
