/*
 * Checks the chart and series models by calling them directly: step points, cyclic limits,
 * interpolation, selection, hit tests and zoom. Steps and cyclic limits are extra dummy points
 * stored among the real ones, so Count and the indices include them. Many tests therefore assert
 * Count first and then address points by their place in that mixed list. Selection is shared
 * between series and chart: selecting a point also marks its series as selected in the chart.
 */
#include "ChartFixture.h"

namespace {

// Step points lie this far from the corner they stand for, in both X and Y, so expected positions
// are written with it.
constexpr double e = LineSeriesExModel::kStairOffset;

struct StairCase {
  bool inverted;
  double x, y;
};

class StairTest : public ChartFixture, public testing::WithParamInterface<StairCase> {};

// Option 0 switches the steps on and option 1 inverts them. From (1, 10) to (5, 20) the normal
// step keeps level 10 until just before X 5, giving (5 - e, 10 - e). The inverted one jumps to
// level 20 just after X 1, giving (1 + e, 20 + e). The added point has no label and counts as a
// dummy, while its neighbours stay real.
TEST_P(StairTest, TwoPointsGetOneStairPoint) {
  const StairCase& c = GetParam();
  series.SetStairsEx(0, true);
  series.SetStairsEx(1, c.inverted);
  series.AddXY(1, 10);
  series.AddXY(5, 20);
  ASSERT_EQ(series.Count(), 3);
  EXPECT_DOUBLE_EQ(series.X(1), c.x);
  EXPECT_DOUBLE_EQ(series.Y(1), c.y);
  EXPECT_TRUE(series.IsDummyPointStairized(1));
  EXPECT_TRUE(series.Point(1).label.isEmpty());
  EXPECT_FALSE(series.IsPointDummy(0));
  EXPECT_FALSE(series.IsPointDummy(2));
}

INSTANTIATE_TEST_SUITE_P(Table, StairTest,
                         testing::Values(StairCase{false, 5 - e, 10 - e},
                                         StairCase{true, 1 + e, 20 + e}));

// With a stair point at index 1, the second real point is index 2, and that is the index to pass
// to SetXY and RefreshPointStairs. Its level moves from 20 to almost 10, so the step before it
// goes and the step up to 40 stays: 5 points become 4. Switching steps off removes the last dummy
// too.
TEST_F(ChartFixture, StairsFollowChangesAndSwitchingOff) {
  series.SetStairsEx(0, true);
  series.AddXY(1, 10);
  series.AddXY(5, 20);
  series.AddXY(9, 40);
  ASSERT_EQ(series.Count(), 5);  // one stair point between each pair
  // Neighbours whose values differ by 1e-7 or less need no step: the stair
  // point between them goes.
  series.SetXY(2, 5, 10 + 1e-7);
  series.RefreshPointStairs(2);
  EXPECT_EQ(series.Count(), 4);
  EXPECT_EQ(series.DummyPointsCount(), 1);
  series.SetStairsEx(0, false);
  EXPECT_EQ(series.Count(), 3);
  EXPECT_EQ(series.DummyPointsCount(), 0);
}

// Before the delete the list is 1, stair, 5, stair, 9. Removing index 2 must leave one stair
// point, not two, and that one must carry the level of the new left neighbour: (9 - e, 10 - e) in
// place of (9 - e, 20 - e).
TEST_F(ChartFixture, DeletingAPointRebuildsTheStairsOfItsNeighbour) {
  series.SetStairsEx(0, true);
  for (auto [x, y] : {std::pair{1.0, 10.0}, {5.0, 20.0}, {9.0, 40.0}}) series.AddXY(x, y);
  series.Delete(2);  // the middle point
  ASSERT_EQ(series.Count(), 3);
  EXPECT_EQ(series.X(0), 1);
  EXPECT_DOUBLE_EQ(series.X(1), 9 - e);
  EXPECT_DOUBLE_EQ(series.Y(1), 10 - e);
  EXPECT_EQ(series.X(2), 9);
}

// The limits are dummy points at both ends of the axis with the same Y, so the curve meets itself
// at the wrap. Here that is 60 - 5 * 4 = 40, and after adding (22, 90) it is 90 - 15 * 2 = 60. The
// axis grows by 4e-8 at each end, which shifts the interpolated values slightly; hence the
// tolerance of 1e-6.
TEST_F(ChartFixture, CyclicLimitsCarryTheLineAcrossTheWrap) {
  series.AddXY(2, 30);
  series.AddXY(20, 60);
  chart.SetCyclicXAxis(true);
  ASSERT_EQ(series.Count(), 4);
  EXPECT_TRUE(series.IsDummyPointCyclic(0));
  EXPECT_TRUE(series.IsDummyPointCyclic(3));
  // The line from (20, 60) to (2 + 24, 30), taken at 24.
  const double wrap = 60 + (30 - 60) / 6.0 * 4;
  EXPECT_NEAR(series.Y(0), wrap, 1e-6);
  EXPECT_NEAR(series.Y(3), wrap, 1e-6);
  EXPECT_DOUBLE_EQ(chart.XMin(), -4e-8);
  EXPECT_DOUBLE_EQ(chart.XMax(), 24 + 4e-8);
  EXPECT_EQ(series.X(0), chart.XMin());
  EXPECT_EQ(series.X(3), chart.XMax());

  // A new point moves the limits; the axis grows only the first time.
  series.AddXY(22, 90);
  ASSERT_EQ(series.Count(), 5);
  EXPECT_DOUBLE_EQ(chart.XMax(), 24 + 4e-8);
  EXPECT_NEAR(series.Y(4), 90 + (30 - 90) / 4.0 * 2, 1e-6);
  EXPECT_EQ(series.X(3), 22);

  // Switching off takes out both limits and leaves the three real points.
  chart.SetCyclicXAxis(false);
  EXPECT_EQ(series.Count(), 3);
  EXPECT_EQ(series.DummyPointsCount(), 0);
}

// With steps there is no slope to interpolate: the level of the last point, 60, holds across the
// wrap to the first point. The start therefore needs a step from 60 down to 30 at X 2, while the
// end limit has the same level as the point before it and needs none.
TEST_F(ChartFixture, CyclicLimitsWithStairsTakeTheLevelOfTheLastPoint) {
  series.SetStairsEx(0, true);
  chart.SetCyclicXAxis(true);
  series.AddXY(2, 30);
  series.AddXY(20, 60);
  // start limit, stair, 2, stair, 20, end limit
  ASSERT_EQ(series.Count(), 6);
  EXPECT_TRUE(series.IsDummyPointCyclic(0));
  EXPECT_EQ(series.Y(0), 60);
  EXPECT_TRUE(series.IsDummyPointStairized(1));
  EXPECT_DOUBLE_EQ(series.X(1), 2 - e);
  EXPECT_DOUBLE_EQ(series.Y(1), 60 - e);
  EXPECT_EQ(series.Y(5), 60);
  chart.SetCyclicXAxis(false);
  EXPECT_EQ(series.Count(), 3);  // the stair at the start went with its limit
}

// The point at X 0 already stands at the start of the axis, so just the end gets a limit: 0, 12,
// end limit.
TEST_F(ChartFixture, PointAtTheAxisEndNeedsNoLimitThere) {
  series.AddXY(0, 30);
  series.AddXY(12, 60);
  chart.SetCyclicXAxis(true);
  ASSERT_EQ(series.Count(), 3);
  EXPECT_FALSE(series.IsDummyPointCyclic(0));
  EXPECT_TRUE(series.IsDummyPointCyclic(2));
}

// One point has no second one to interpolate with, so its level runs flat across the axis. Equal
// levels need no steps, which is why Count is 3 in each of the three modes. Clearing and switching
// cyclic off at the top of the loop keeps limits of the previous case out of the next.
TEST_F(ChartFixture, ASinglePointGivesItsValueToBothCyclicLimits) {
  const struct {
    const char* name;
    bool stairs, inverted;
  } cases[] = {{"no steps", false, false}, {"steps", true, false}, {"inverted", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    series.Clear();
    chart.SetCyclicXAxis(false);
    series.SetStairsEx(0, c.stairs);
    series.SetStairsEx(1, c.inverted);
    series.AddXY(10, 40);
    chart.SetCyclicXAxis(true);
    ASSERT_EQ(series.Count(), 3);
    EXPECT_TRUE(series.IsDummyPointCyclic(0));
    EXPECT_TRUE(series.IsDummyPointCyclic(2));
    EXPECT_EQ(series.X(0), chart.XMin());
    EXPECT_EQ(series.X(2), chart.XMax());
    EXPECT_EQ(series.Y(0), 40);
    EXPECT_EQ(series.Y(2), 40);

    // The limits follow the point.
    series.SetXY(1, 10, 70);
    chart.InsertCyclicGraphLimitsX(series);
    ASSERT_EQ(series.Count(), 3);
    EXPECT_EQ(series.Y(0), 70);
    EXPECT_EQ(series.Y(2), 70);
  }
}

// The first argument is the coordinate to look up, followed by the two ends of the line. The first
// call runs back from X 20 to 2 with a last argument of 0, and the second asks for X 1, before the
// line from 2 to 4 begins; both give kNoValue. X 3 is halfway from 2 to 4, so Y is 5, and Y 5
// leads back to X 3.
TEST(ChartInterpolation, SentinelWhereNoLineExists) {
  EXPECT_EQ(ChartExModel::InterpolatePointsY(24, 20, 60, 2, 30, 0), ChartExModel::kNoValue);
  EXPECT_EQ(ChartExModel::InterpolatePointsY(1, 2, 0, 4, 10, 24), ChartExModel::kNoValue);
  EXPECT_DOUBLE_EQ(ChartExModel::InterpolatePointsY(3, 2, 0, 4, 10, 24), 5);
  EXPECT_DOUBLE_EQ(ChartExModel::InterpolatePointsX(5, 2, 0, 4, 10, 24), 3);
}

// Selected and dummy marks belong to points, so their indices must move with every insert or
// delete before them. The marks at 2 and 3 go to 3 and 4 after the insert, then to 1 and 2 after
// two points are deleted at the front. Deleting the selected point drops its mark and moves the
// dummy mark to 1. In GetPointItem the second argument 0 asks for selected points and 1 for dummy
// ones; -1 means there is none.
TEST_F(ChartFixture, IndicesShiftOnInsertAndDelete) {
  for (double x : {2.0, 6.0, 10.0, 14.0}) series.AddXY(x, 50);
  series.SelectPoint(2, true);
  series.MakePointDummy(3, true);

  series.AddXY(1, 50);  // before everything
  EXPECT_TRUE(series.IsPointSelected(3));
  EXPECT_TRUE(series.IsPointDummy(4));
  EXPECT_EQ(series.SelectedPointsCount(), 1);

  series.Delete(0, 2);
  EXPECT_EQ(series.GetPointItem(0, 0), 1);
  EXPECT_EQ(series.GetPointItem(0, 1), 2);

  series.Delete(1);  // the selected point itself
  EXPECT_EQ(series.SelectedPointsCount(), 0);
  EXPECT_EQ(series.GetPointItem(0, 1), 1);
  EXPECT_EQ(series.GetPointItem(0, 0), -1);
}

// SelectPoint returns true only when it changes something, so the repeated call gives false. The
// chart's mark for the series follows its points: set by the first selected one, gone with the
// last. In single selection, choosing point 2 releases point 0, which must also get its default
// colour back.
TEST_F(ChartFixture, SelectionRules) {
  for (double x : {2.0, 6.0, 10.0}) series.AddXY(x, 50);
  EXPECT_TRUE(series.SelectPoint(1, true));
  EXPECT_FALSE(series.SelectPoint(1, true));
  EXPECT_EQ(series.Point(1).color, series.SelectedPointsColor);
  EXPECT_TRUE(chart.IsSeriesSelected(&series));
  series.SelectPoint(2, true);
  EXPECT_EQ(series.SelectedPointsCount(), 2);

  series.SetMultiplePointSelection(true);  // switching it on deselects all
  EXPECT_EQ(series.SelectedPointsCount(), 0);
  EXPECT_FALSE(chart.IsSeriesSelected(&series));
  series.SetMultiplePointSelection(false);
  series.SelectPoint(0, true);
  series.SelectPoint(2, true);
  EXPECT_FALSE(series.IsPointSelected(0));
  EXPECT_TRUE(series.IsPointSelected(2));
  EXPECT_EQ(series.Point(0).color, series.DefaultPointsColor);
}

TEST_F(ChartFixture, OnlyPointsOfTheSeriesCanBeSelected) {
  series.AddXY(2, 20);
  series.AddXY(6, 50);
  // With two points, 2 is the first index past the end, and -1 is what the hit searches return for
  // no point.
  for (int outside : {7, 2, -1}) {
    SCOPED_TRACE(outside);
    EXPECT_FALSE(series.SelectPoint(outside, true));
    EXPECT_EQ(series.SelectedPointsCount(), 0);
    EXPECT_FALSE(chart.IsSeriesSelected(&series));
  }
  series.SetMultiplePointSelection(false);
  ASSERT_TRUE(series.SelectPoint(0, true));
  EXPECT_FALSE(series.SelectPoint(7, true));  // refused before it deselects anything
  EXPECT_TRUE(series.IsPointSelected(0));
  EXPECT_EQ(series.SelectedPointsCount(), 1);
}

// A point within 8e-8 of the value counts as the value itself, so searching from a point's own
// value finds its neighbour. Stair points and limits are passed over, yet the result is an index
// into the full list that contains them.
TEST_F(ChartFixture, NearestValueSearchTakesRealPointsOnOneSide) {
  using Axis = LineSeriesExModel::ValueAxis;
  using Side = LineSeriesExModel::Side;
  series.SetStairsEx(0, true);
  for (auto [x, y] : {std::pair{2.0, 20.0}, {6.0, 50.0}, {12.0, 80.0}}) series.AddXY(x, y);
  chart.SetCyclicXAxis(true);
  // start limit, stair, 2, stair, 6, stair, 12, end limit
  ASSERT_EQ(series.Count(), 8);
  // Real points sit at even indices because a stair point precedes each. The asserts below hold
  // these indices to the expected X values before the table relies on them.
  const int at2 = 2, at6 = 4, at12 = 6;
  ASSERT_EQ(series.X(at2), 2);
  ASSERT_EQ(series.X(at6), 6);
  ASSERT_EQ(series.X(at12), 12);
  const struct {
    double value;
    Axis axis;
    Side side;
    int point;
  } cases[] = {
      {6, Axis::X, Side::Above, at12},
      {6, Axis::X, Side::Below, at2},
      {6 - 5e-8, Axis::X, Side::Above, at12},  // 6 lies within 8e-8: passed over
      {6 - 1e-7, Axis::X, Side::Above, at6},
      {5.9, Axis::X, Side::Above, at6},
      {12, Axis::X, Side::Above, -1},  // the end limit is no real point
      {2, Axis::X, Side::Below, -1},
      {50, Axis::Y, Side::Below, at2},
      {50, Axis::Y, Side::Above, at12},
      {20 - 1e-6, Axis::Y, Side::Above, at2},  // the stair point at 20 - e is nearer
      {20 - e, Axis::Y, Side::Above, at6},     // 20 lies within 8e-8: passed over
      {100, Axis::Y, Side::Above, -1},
      {0, Axis::Y, Side::Above, at2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << (c.axis == Axis::X ? " X " : " Y ")
                                    << (c.side == Side::Above ? "above" : "below"));
    EXPECT_EQ(series.NearestPointByValue(c.value, c.axis, c.side), c.point);
  }
}

// Selecting a point in the second series deselects the first series together with its point. That
// clearing must spare the point that caused it. The look follows: the selected series gets pen
// width 2 and the selection colour, the other goes back to 1.
TEST_F(ChartFixture, OnlyOneSeriesSelectedKeepsThePointThatSelectsIt) {
  LineSeriesExModel other;
  chart.AddSeries(other);
  chart.SetMultipleSeriesSelection(false);
  series.AddXY(2, 50);
  other.AddXY(2, 20);
  series.SelectPoint(0, true);
  other.SelectPoint(0, true);
  EXPECT_TRUE(other.IsPointSelected(0));
  EXPECT_TRUE(chart.IsSeriesSelected(&other));
  EXPECT_FALSE(chart.IsSeriesSelected(&series));
  EXPECT_EQ(series.SelectedPointsCount(), 0);
  EXPECT_EQ(chart.SelectedSeriesCount(), 1);
  EXPECT_EQ(other.PenWidth, 2);
  EXPECT_EQ(series.PenWidth, 1);
  EXPECT_EQ(other.SeriesColor, chart.SelectedSeriesColor);
}

struct HitCase {
  QPointF pixel;
  int nearPoint;     // GetSeriesPointNear with 3 pixels
  int clickedPoint;  // GetClickedPoint
};

// Points (2, 20) and (12, 80): pixels (20, 80) and (120, 20).
class HitTest : public ChartFixture, public testing::WithParamInterface<HitCase> {};

// GetSeriesPointNear also accepts the line between points, GetClickedPoint just the points. At
// (100, 32), on the line, the nearer end is point 1; at (70, 50), the exact middle, the first
// point is expected. Pixel (70, 60) is over 8 pixels from the line, beyond the 3 allowed. -1 means
// nothing was hit.
TEST_P(HitTest, FindsPointsAndSegments) {
  series.AddXY(2, 20);
  series.AddXY(12, 80);
  const HitCase& c = GetParam();
  EXPECT_EQ(series.GetSeriesPointNear(c.pixel, 3), c.nearPoint);
  EXPECT_EQ(series.GetClickedPoint(c.pixel), c.clickedPoint);
}

INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         testing::Values(HitCase{{21, 79}, 0, 0}, HitCase{{118, 22}, 1, 1},
                                         HitCase{{70, 50}, 0, -1}, HitCase{{100, 32}, 1, -1},
                                         HitCase{{70, 60}, -1, -1}, HitCase{{200, 90}, -1, -1}));

// The step is an upright line at X 12 from level 80 down to 20, so a hit test must cope with a
// segment of almost no width. Its start is the stair point, index 1, which cannot be selected
// itself.
TEST_F(ChartFixture, FallingStepIsHitToo) {
  series.SetStairsEx(0, true);
  series.AddXY(2, 80);
  series.AddXY(12, 20);
  ASSERT_EQ(series.Count(), 3);
  EXPECT_EQ(series.GetSeriesPointNear(Pixel(12, 50), 3), 1);
  // Clicking the step selects the point whose level it ends.
  series.Click(Qt::LeftButton, false, Pixel(12, 50));
  EXPECT_TRUE(series.IsPointSelected(0));
}

// A normal step puts its stair point under or over the last point, an inverted one beside the
// first. At 5 or 9 pixels the two are close together, so a click on the real point's own pixel
// must prefer it to index 1.
TEST_F(ChartFixture, TheRealPointWinsOverTheStairPointBesideIt) {
  // Points (4, 50) and (12, 50 + step): one Y unit is one pixel here.
  for (double step : {5.0, 9.0, 11.0, 30.0, -5.0, -9.0}) {
    for (bool inverted : {false, true}) {
      SCOPED_TRACE(testing::Message() << step << (inverted ? " inverted" : ""));
      series.Clear();
      series.SetStairsEx(0, true);
      series.SetStairsEx(1, inverted);
      series.AddXY(4, 50);
      series.AddXY(12, 50 + step);
      ASSERT_EQ(series.Count(), 3);
      const int first = 0, last = 2;
      EXPECT_EQ(series.GetClickedPoint(PixelOf(last)), last);
      EXPECT_EQ(series.GetClickedPoint(PixelOf(first)), first);
    }
  }
}

// A plain click on a selected point does not toggle it off. With shift, the click on point 0 adds
// it and the click on point 1 takes it out.
TEST_F(ChartFixture, ShiftClickTogglesAPlainClickKeeps) {
  series.AddXY(2, 20);
  series.AddXY(12, 80);
  series.Click(Qt::LeftButton, false, PixelOf(1));
  EXPECT_TRUE(series.IsPointSelected(1));
  series.Click(Qt::LeftButton, false, PixelOf(1));
  EXPECT_TRUE(series.IsPointSelected(1));
  series.Click(Qt::LeftButton, true, PixelOf(0));
  EXPECT_EQ(series.SelectedPointsCount(), 2);
  series.Click(Qt::LeftButton, true, PixelOf(1));
  EXPECT_FALSE(series.IsPointSelected(1));
}

// One turn up divides the range by 1.1, from 24 to about 21.8, and one turn down divides it by
// 0.9, to about 24.2. The two do not cancel out, so the way back to exactly 0 and 24 is UndoZoom.
// With AllowZoom off the wheel changes nothing.
TEST_F(ChartFixture, WheelZoomsAroundTheCentre) {
  chart.Wheel(120);
  EXPECT_NEAR(chart.XMax() - chart.XMin(), 24 / 1.1, 1e-9);
  EXPECT_NEAR((chart.XMax() + chart.XMin()) / 2, 12, 1e-9);
  chart.Wheel(-120);
  EXPECT_NEAR(chart.XMax() - chart.XMin(), 24 / 1.1 / 0.9, 1e-9);
  chart.UndoZoom();
  EXPECT_EQ(chart.XMin(), 0);
  EXPECT_EQ(chart.XMax(), 24);
  EXPECT_FALSE(chart.Zoomed());
  chart.AllowZoom = false;
  chart.Wheel(120);
  EXPECT_EQ(chart.XMax(), 24);
}

}  // namespace
