/*
 * Counts ticks only while a save waits; from zeroed counters it checks at ticks 1, 12, 23 and so
 * on, and a sixteenth busy check, at tick 166, gives up.
 */
#include "save_supervision.h"

namespace reefdesk {

TSaveSupervision::TStep TSaveSupervision::Tick(bool smsModuleReady) {
  if (FSaveState != ssWaiting) return TStep::None;
  if (FSaveCountdown > 0) {
    --FSaveCountdown;
    return TStep::None;
  }
  FSaveCountdown = kTicksBetweenChecks - 1;
  if (smsModuleReady) {
    FSaveState = ssSaved;
    FSaveChecks = 0;
    return TStep::Save;
  }
  if (FSaveChecks < kChecksBeforeGivingUp - 1) {
    ++FSaveChecks;
    return TStep::None;
  }
  FSaveState = ssFailed;
  FSaveChecks = 0;
  return TStep::GiveUp;
}

}  // namespace reefdesk
