/*
 * Settles the level and mode to show by ruling out unusable outputs first, then preferring a
 * stored manual level over the polled one, and finds what level a unit still has to be told.
 */
#include "manual_levels.h"

namespace reefdesk::dimmers {

TManualLevel ManualPumpLevel(bool online, int flags, bool controllerKeepsLevels,
                             int controllerLevel, int unitLevel, int polled) {
  if (!online || (flags & kFlagEnabled) == 0) return {0, 0};
  if ((flags & kFlagPumpFault) != 0) return {0, kFaultMode};
  if (!controllerKeepsLevels) return {unitLevel, kManualMode};
  if (controllerLevel == kNoManualLevel) return PolledLevel(polled);
  return {controllerLevel, kManualMode};
}

TManualLevel ManualChannelLevel(bool online, int flags, int stored, int polled) {
  if (!AcceptsManualLightLevel(online, flags)) return {0, 0};
  if (stored == kNoManualLevel) return PolledLevel(polled);
  return {stored, kManualMode};
}

TManualLevel ManualMoonLevel(bool online, int flags, int stored) {
  if (!AcceptsManualLightLevel(online, flags)) return {0, 0};
  // A moon has no polled level to fall back on, so 101 and above show as none.
  if (stored > kHighestMoonLevel) return {kNoManualLevel, 0};
  return {stored, kManualMode};
}

std::optional<int> ManualLevelToSync(int controllerLevel, int programLevel, int unitLevel) {
  int level = controllerLevel;
  if (level == kNoManualLevel) {
    // Only a programLevel of 0 means no request; 0x0100 asks for level 0.
    level = programLevel == 0 ? kNoManualLevel : PolledLevel(programLevel).Level;
  }
  if (level == unitLevel) return std::nullopt;
  return level;
}

}  // namespace reefdesk::dimmers
