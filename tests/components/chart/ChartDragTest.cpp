/*
 * Drives the chart with mouse presses, moves and releases, then checks where the points of the
 * series end up and what stays selected. A press selects a point, a move beyond a small threshold
 * starts the drag, and the release ends it. The cases cover the limits of a dragged point, refused
 * drags, selection and the linked ends of a cyclic axis.
 */
#include "ChartFixture.h"

namespace {

constexpr double kMargin = ChartExModel::kDragMargin;

// Points (2, 20), (6, 50) and (12, 80); point 1 is pressed and the mouse
// moves to a target pixel.
struct DragCase {
  int dragMode;
  QPointF target;
  double x, y;
};

class DragTest : public ChartFixture, public testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, DraggedPointKeepsItsLimits) {
  const DragCase& c = GetParam();
  for (auto [x, y] : {std::pair{2.0, 20.0}, {6.0, 50.0}, {12.0, 80.0}}) series.AddXY(x, y);
  series.SetDragMode(c.dragMode);
  int ended = 0;
  chart.OnEndDrag = [&ended](ChartExModel&) { ++ended; };

  chart.MousePress(Qt::LeftButton, false, PixelOf(1));
  ASSERT_TRUE(series.IsPointSelected(1));
  // Two pixels are too few to start a drag, so a click with a slightly unsteady hand leaves the
  // point alone.
  chart.MouseMove(PixelOf(1) + QPointF(2, 0));  // below the threshold
  EXPECT_FALSE(chart.Dragging());
  EXPECT_EQ(series.X(1), 6);
  chart.MouseMove(c.target);
  EXPECT_TRUE(chart.Dragging());
  chart.MouseRelease(Qt::LeftButton, false, c.target);
  EXPECT_FALSE(chart.Dragging());
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(series.X(1), c.x, 1e-9);
  EXPECT_NEAR(series.Y(1), c.y, 1e-9);
}

// In the free case pixel (85, 40) stands for the value (8.5, 60). Mode 1 keeps X between the
// neighbours, a margin away from each. Mode 2 lets X pass them, up to a margin inside the axis end
// at 24, but keeps Y off their values: pixel 20.5 means 79.5, which is pushed across 80 to 80 +
// kMargin.
INSTANTIATE_TEST_SUITE_P(
    Table, DragTest,
    testing::Values(DragCase{1, {85, 40}, 8.5, 60},              // free
                    DragCase{1, {5, 40}, 2 + kMargin, 60},       // stops at the previous X
                    DragCase{1, {200, 40}, 12 - kMargin, 60},    // stops at the next X
                    DragCase{2, {85, 80}, 8.5, 20 - kMargin},    // off the previous Y
                    DragCase{2, {85, 20.5}, 8.5, 80 + kMargin},  // off the next Y
                    DragCase{2, {85, -50}, 8.5, 100 - kMargin},  // inside the axis
                    DragCase{2, {300, 40}, 24 - kMargin, 60}));

TEST_F(ChartFixture, NoDragWithoutLeftButtonOrWhenRefused) {
  series.AddXY(2, 20);
  series.AddXY(6, 50);
  chart.OnClickSeriesEx = [](ChartExModel&, LineSeriesExModel&, int clicked, Qt::MouseButton, bool,
                             QPointF, bool& acceptDrag) { acceptDrag = clicked != 0; };
  // Each pair fails just one condition: the right button on a point the handler accepts, then the
  // left button on point 0, which it refuses.
  for (auto [button, point] : {std::pair{Qt::RightButton, 1}, {Qt::LeftButton, 0}}) {
    chart.MousePress(button, false, PixelOf(point));
    chart.MouseMove(PixelOf(point) + QPointF(30, 0));
    EXPECT_FALSE(chart.Dragging());
    chart.MouseRelease(button, false, PixelOf(point) + QPointF(30, 0));
  }
  EXPECT_EQ(series.X(0), 2);
  EXPECT_EQ(series.X(1), 6);
}

TEST_F(ChartFixture, PointsOutsideTheSeriesNeverJoinADrag) {
  series.AddXY(2, 20);
  series.AddXY(6, 50);
  series.SelectPoint(0, true);
  // Index 7 does not exist in a series of two points. The call must fail without adding to the
  // selection, or the drag below would try to move a missing point.
  EXPECT_FALSE(series.SelectPoint(7, true));
  chart.MousePress(Qt::LeftButton, false, PixelOf(0));
  chart.MouseMove(PixelOf(0) + QPointF(0, -20));
  EXPECT_TRUE(chart.Dragging());
  chart.MouseRelease(Qt::LeftButton, false, PixelOf(0));
  ASSERT_EQ(series.Count(), 2);
  EXPECT_NEAR(series.Y(0), 40, 1e-9);
  EXPECT_EQ(series.Y(1), 50);
  EXPECT_EQ(series.SelectedPointsCount(), 1);
}

TEST_F(ChartFixture, DraggingTheLastPointMovesTheCyclicLimits) {
  series.AddXY(2, 30);
  series.AddXY(20, 60);
  chart.SetCyclicXAxis(true);
  // The cyclic axis adds a point at each end, so the point added second now has index 2.
  chart.MousePress(Qt::LeftButton, false, PixelOf(2));
  chart.MouseMove(PixelOf(2) + QPointF(0, -30));  // up to 90
  chart.MouseRelease(Qt::LeftButton, false, PixelOf(2));
  EXPECT_NEAR(series.Y(2), 90, 1e-9);
  // The curve runs on from (20, 90) to the first point one period later, (26, 30). The axis ends 4
  // of those 6 units along, which gives 90 - 40 = 50, and both ends must share that value.
  EXPECT_NEAR(series.Y(3), 90 + (30 - 90) / 6.0 * 4, 1e-6);
  EXPECT_NEAR(series.Y(0), series.Y(3), 1e-12);
}

TEST_F(ChartFixture, ReleaseOverNothingDeselects) {
  series.AddXY(2, 20);
  chart.MousePress(Qt::LeftButton, false, PixelOf(0));
  chart.MouseRelease(Qt::LeftButton, false, PixelOf(0));
  EXPECT_TRUE(series.IsPointSelected(0));
  chart.MousePress(Qt::LeftButton, false, {200, 10});
  // The two releases differ only in the second argument: with true the selection stays, with false
  // it is dropped for the point and the series.
  chart.MouseRelease(Qt::LeftButton, true, {200, 10});
  EXPECT_TRUE(series.IsPointSelected(0));
  chart.MouseRelease(Qt::LeftButton, false, {200, 10});
  EXPECT_FALSE(series.IsPointSelected(0));
  EXPECT_FALSE(chart.IsSeriesSelected(&series));
}

}  // namespace
