// Where the working point of a map lies: the reference span a value falls
// in, its pixel in the cell, and the interpolation along an axis.
#include <gtest/gtest.h>

#include <cmath>

#include "legacy/working_point.h"

namespace reefdesk::test {
namespace {

struct SpanCase {
  std::vector<double> references;
  double x;
  int index;
  double lo, r0, hi;
  int pixel;  // in a cell from 100 to 140
};

class WorkingPointSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(WorkingPointSpanTest, FindsTheSpanAndThePixel) {
  const SpanCase& c = GetParam();
  const std::optional<TAxisSpan> span = FindAxisSpan(c.references, c.x);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->Index, c.index);
  EXPECT_DOUBLE_EQ(span->Lo, c.lo);
  EXPECT_DOUBLE_EQ(span->R0, c.r0);
  EXPECT_DOUBLE_EQ(span->Hi, c.hi);
  EXPECT_EQ(AxisPixel(c.x, *span, 100, 140), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkingPointSpanTest,
    testing::Values(
        // Below 0.8 x ref[0]: the left edge of the first cell.
        SpanCase{{10, 20, 30}, 7, 0, 8, 10, 15, 100},
        SpanCase{{10, 20, 30}, 9, 0, 8, 10, 15, 110},     // between lo and the reference
        SpanCase{{10, 20, 30}, 10, 0, 8, 10, 15, 120},    // on the reference: the centre
        SpanCase{{10, 20, 30}, 12.5, 0, 8, 10, 15, 130},  // halfway to the midpoint
        SpanCase{{10, 20, 30}, 15, 1, 15, 20, 25, 100},   // a midpoint opens the next cell
        SpanCase{{10, 20, 30}, 33, 2, 25, 30, 36, 130},
        SpanCase{{10, 20, 30}, 40, 2, 25, 30, 36, 140},  // beyond 1.2 x the last: right edge
        SpanCase{{-10, 0, 10}, -11, 0, -12, -10, -5, 110},
        // Equal neighbours: no room between them, the pixel at the edge.
        SpanCase{{10, 10, 20}, 10, 1, 10, 10, 15, 100},
        // One reference: 0.8 to 1.2 times it, swapped when negative.
        SpanCase{{50}, 55, 0, 40, 50, 60, 130}, SpanCase{{-50}, -45, 0, -60, -50, -40, 130}));

TEST(WorkingPointSpan, NoReferencesNoSpan) { EXPECT_FALSE(FindAxisSpan({}, 3)); }

TEST(WorkingPointSpan, ANotANumberStaysInsideTheCell) {
  const std::optional<TAxisSpan> span = FindAxisSpan({10, 20}, std::nan(""));
  ASSERT_TRUE(span);
  EXPECT_EQ(AxisPixel(std::nan(""), *span, 100, 140), 100);
}

struct InterpolationCase {
  std::vector<double> references;
  int active;
  double x;
  double value;
};

class AxisInterpolationTest : public testing::TestWithParam<InterpolationCase> {};

TEST_P(AxisInterpolationTest, FollowsTheLineToTheNeighbour) {
  const InterpolationCase& c = GetParam();
  const std::vector<double> elements{100, 200, 400};
  EXPECT_DOUBLE_EQ(AxisInterpolation(c.references, c.active, c.x,
                                     [&](int i) { return elements[static_cast<std::size_t>(i)]; }),
                   c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AxisInterpolationTest,
    testing::Values(InterpolationCase{{10, 20, 30}, 0, 5, 100},     // before the first reference
                    InterpolationCase{{10, 20, 30}, 2, 35, 400},    // beyond the last
                    InterpolationCase{{10, 20, 30}, 1, 25, 300},    // towards the next
                    InterpolationCase{{10, 20, 30}, 1, 17.5, 175},  // towards the previous
                    // An equal neighbour: the active element itself.
                    InterpolationCase{{10, 20, 20}, 1, 21, 200}));

}  // namespace
}  // namespace reefdesk::test
