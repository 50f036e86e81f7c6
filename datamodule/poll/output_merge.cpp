/*
 * Picks one state code for an output through a chain of overrides, where a later match replaces an
 * earlier one, and plans the random tick of the next full download.
 */
#include "output_merge.h"

namespace reefdesk::poll {

int MergeOutputState(const TOutputSources& sources, bool lightPassDone) {
  const int programPriority = sources.Program & kOutputPriorityMask;
  int state = sources.Program;
  if ((sources.Blackout & kOutputPriorityMask) > programPriority) state = sources.Blackout;
  if ((sources.Extra & kOutputPriorityMask) > programPriority) state = sources.Extra;
  // The mask drops the on bit, so 65 and 193 (65 + 128) both match.
  if (!lightPassDone && (sources.ControllerCode & kOutputPriorityMask) == kLightDependentState) {
    state = kLightDependentShown;
  }
  // Stands last so that manual mode wins: 120 when off, 120 + 128 = 248 when on.
  if (sources.Manual) state = kManualState | (sources.ManualOn ? kOutputOnBit : 0);
  return state;
}

bool IsDownloadDue(const std::optional<std::int64_t>& nextDownload, std::int64_t now) {
  return !nextDownload || *nextDownload - now < 0;
}

std::int64_t NextDownloadTick(std::int64_t now, std::mt19937& random) {
  std::uniform_int_distribution<std::int64_t> wait(kMinDownloadWaitMs, kMaxDownloadWaitMs);
  return now + wait(random);
}

}  // namespace reefdesk::poll
