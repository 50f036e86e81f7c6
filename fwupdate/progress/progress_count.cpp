/*
 * Turns a line's length into its share of the download count, and that count into a bar position.
 */
#include "progress_count.h"

#include <algorithm>

namespace reefdesk::updates {

std::int64_t LineProgress(int count, bool firmwareStep) {
  return std::int64_t{count} + (firmwareStep ? 2 : 0);
}

int ProgressPosition(std::int64_t progress, std::int64_t total) {
  if (total == 0) return 0;
  // 50 of 200 gives 26; 200 of 200 gives 101, clamped to 100.
  return BarPosition(progress * 100 / total + 1);
}

int BarPosition(std::int64_t percent) {
  return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

}  // namespace reefdesk::updates
