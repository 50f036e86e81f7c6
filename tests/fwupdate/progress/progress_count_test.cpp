// The bar's count: line lengths, the firmware step's line ends, 64-bit totals.
#include <gtest/gtest.h>

#include "progress_count.h"

namespace reefdesk::updates {
namespace {

TEST(ProgressCount, ALineCountsTwoMoreDuringTheFirmwareStep) {
  EXPECT_EQ(LineProgress(98, true), 100);
  EXPECT_EQ(LineProgress(98, false), 98);
}

TEST(ProgressCount, ThePositionIsOneAheadAndStaysWithinTheBar) {
  EXPECT_EQ(ProgressPosition(300, 1000), 31);
  EXPECT_EQ(ProgressPosition(0, 1000), 1);
  EXPECT_EQ(ProgressPosition(500, 0), 0);
  EXPECT_EQ(ProgressPosition(2000, 1000), 100);
  // Images past 2 GB: the count and its product stay exact.
  EXPECT_EQ(ProgressPosition(3'000'000'000, 4'000'000'000), 76);
  EXPECT_EQ(BarPosition(150), 100);
  EXPECT_EQ(BarPosition(-3), 0);
}

}  // namespace
}  // namespace reefdesk::updates
