// The reference curves' value at a minute of the day.
#include <gtest/gtest.h>

#include <vector>

#include "reference_curve.h"

namespace reefdesk::cache {
namespace {

// 24 hourly points: 100, 110, ..., 330.
std::vector<int> HourlyCurve() {
  std::vector<int> points;
  for (int hour = 0; hour < 24; ++hour) points.push_back(100 + 10 * hour);
  return points;
}

TEST(ReferenceCurve, InterpolatesBetweenPoints) {
  const std::vector<int> curve = HourlyCurve();
  struct TCase {
    int Minute;
    int Value;
  };
  const TCase cases[] = {
      {0, 100},
      {90, 115},                        // halfway from 01:00 to 02:00
      {23 * 60, 330},                   // the last point
      {23 * 60 + 30, (330 + 100) / 2},  // 23:30: halfway from the last point back to the first
      {1439, 330 + 59 * (100 - 330) / 60},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(InterpolateReferenceCurve(curve, c.Minute), c.Value) << c.Minute;
}

TEST(ReferenceCurve, DivisionTruncatesTowardZero) {
  // A falling segment: -7 * 1 / 2 truncates to -3, not -4.
  const std::vector<int> curve = {10, 3};  // two points, a step of 720 minutes
  EXPECT_EQ(InterpolateReferenceCurve(curve, 360), 10 + 360 * (3 - 10) / 720);
  EXPECT_EQ(InterpolateReferenceCurve(curve, 1), 10);
}

TEST(ReferenceCurve, NoValueForACurveNotSetOrAPointCountThatDoesNotFit) {
  EXPECT_FALSE(InterpolateReferenceCurve({}, 600));
  EXPECT_FALSE(InterpolateReferenceCurve(std::vector<int>(1441, 5), 600));
  EXPECT_TRUE(InterpolateReferenceCurve(std::vector<int>(1440, 5), 1439));
  // The first point, taken as a signed 16-bit value, below the valid range.
  EXPECT_FALSE(InterpolateReferenceCurve(std::vector<int>{0x8000, 5}, 0));
  EXPECT_FALSE(InterpolateReferenceCurve(std::vector<int>{-0x8000, 5}, 0));
  EXPECT_EQ(InterpolateReferenceCurve(std::vector<int>{-0x7FF0, 0}, 0), -0x7FF0);
}

}  // namespace
}  // namespace reefdesk::cache
