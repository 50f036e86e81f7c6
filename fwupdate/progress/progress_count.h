// The rules of the progress window's bar, apart from the window: the count a
// download adds up and the position it gives.
#pragma once

#include <cstdint>

namespace reefdesk::updates {

// A line about to be sent: its characters, plus 2 during the firmware step
// (the line ends the count leaves out).
std::int64_t LineProgress(int count, bool firmwareStep);
// The bar position of progress out of total: progress x 100 / total + 1, 0
// without a total, within 0..100.
int ProgressPosition(std::int64_t progress, std::int64_t total);
// A percentage within the bar's range 0..100.
int BarPosition(std::int64_t percent);

}  // namespace reefdesk::updates
