// Packed points, the level of a line at a time, and stretches over midnight.
#include <gtest/gtest.h>

#include "light_points.h"

namespace reefdesk::dimmers {
namespace {

// The level takes the low eight bits and the time the bits above: 10800 at level 50 packs to
// 2764800 + 50 = 2764850. Level 255 is the largest that fits without running into the time.
TEST(LightPoints, PackAndUnpack) {
  struct Case {
    std::uint32_t time;
    std::uint8_t level;
    std::uint32_t packed;
  };
  for (const Case& c : {Case{10800, 50, 10800u * 256 + 50}, Case{0, 255, 255},
                        Case{43200, 100, 43200u * 256 + 100}, Case{43199, 0, 43199u * 256}}) {
    EXPECT_EQ(PackLightPoint(c.time, c.level), c.packed) << c.time;
    EXPECT_EQ(PackedPointTime(c.packed), c.time);
    EXPECT_EQ(PackedPointLevel(c.packed), c.level);
  }
}

TEST(LightPoints, InterpolateAt) {
  // The line runs from ta, la to tb, lb. The cycle is the length of the day, and 0 means that a
  // line with its end before its start cannot wrap.
  struct Case {
    double t, ta, la, tb, lb, cycle;
    std::optional<double> level;
  };
  // From 42000 past midnight to 1000 is 1200 + 1000 = 2200 units. Time 43000 is 1000 units in and
  // time 500 is 1700 in. A line of one instant gives its first level, 30, and not 70.
  const Case cases[] = {
      {21600, 10800, 0, 32400, 100, 43200, 50.0},
      // Past midnight, before and after it.
      {43000, 42000, 20, 1000, 40, 43200, 20 + 20.0 * 1000 / 2200},
      {500, 42000, 20, 1000, 40, 43200, 20 + 20.0 * 1700 / 2200},
      // Past midnight without a period: no value.
      {43000, 42000, 20, 1000, 40, 0, std::nullopt},
      // Outside the line.
      {10000, 42000, 20, 1000, 40, 43200, std::nullopt},
      {9000, 10800, 0, 32400, 100, 43200, std::nullopt},
      {32401, 10800, 0, 32400, 100, 43200, std::nullopt},
      // The ends.
      {10800, 10800, 0, 32400, 100, 43200, 0.0},
      {32400, 10800, 0, 32400, 100, 43200, 100.0},
      // One instant: its level there, nothing elsewhere.
      {5000, 5000, 30, 5000, 70, 43200, 30.0},
      {5001, 5000, 30, 5000, 70, 43200, std::nullopt},
      {4999, 5000, 30, 5000, 70, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> level = InterpolateAt(c.t, c.ta, c.la, c.tb, c.lb, c.cycle);
    // Stops the test if only one side has a value, so both can be read below.
    ASSERT_EQ(level.has_value(), c.level.has_value()) << c.t << " on " << c.ta << "-" << c.tb;
    if (level) {
      EXPECT_DOUBLE_EQ(*level, *c.level) << c.t;
    }
  }
}

TEST(LightPoints, SegmentFromTenPmToTwoAm) {
  // An hour is 1800 units and a day 43200, so one unit is two seconds.
  constexpr double kTenPm = 22 * 1800;
  constexpr double kTwoAm = 2 * 1800;
  struct Case {
    double t;
    bool wrap;
    bool inside;
  };
  // Both ends count as inside. Without wrap a segment whose end lies before its start contains
  // none of these times.
  for (const Case& c :
       {Case{23 * 1800, true, true}, Case{1 * 1800, true, true}, Case{23 * 1800, false, false},
        Case{1 * 1800, false, false}, Case{12 * 1800, true, false}, Case{kTenPm, true, true},
        Case{kTwoAm, true, true}}) {
    EXPECT_EQ(IsInSegment(c.t, kTenPm, kTwoAm, c.wrap), c.inside) << c.t << " wrap " << c.wrap;
  }
  EXPECT_TRUE(IsInSegment(12 * 1800, kTwoAm, kTenPm, false));
  // Wrap changes nothing when the start lies before the end: 23:00 stays outside 02:00 to 22:00.
  EXPECT_FALSE(IsInSegment(23 * 1800, kTwoAm, kTenPm, true));
}

}  // namespace
}  // namespace reefdesk::dimmers
