/*
 * Drives the chart widget with real Qt events and checks that they reach the model and that the
 * model's state shows up in the view. Events go to the viewport, and results are read from the
 * chart's model, the series' model or the underlying Qt chart. Pixel positions come from the
 * model's mapping, which follows the laid-out plot, so the window has to be shown before a test
 * computes them. Rounding to whole mouse pixels is the reason for the tolerances.
 */
#include "TChartEx.h"
#include "TLineSeriesEx.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineSeries>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// A chart of 24 hours and 0-100 % with three points, shown offscreen.
class ChartViewTest : public testing::Test {
 protected:
  // The plot area is known only after the layout, so the chart is shown, exposed and given a turn
  // of the event loop before the tests ask for pixels.
  void SetUp() override {
    chart.resize(640, 360);
    chart.Model().SetXAxis(0, 24);
    chart.Model().SetYAxis(0, 100);
    ASSERT_TRUE(chart.AddSeries(&series));
    for (auto [x, y] : {std::pair{2.0, 20.0}, {6.0, 50.0}, {12.0, 80.0}})
      series.Model().AddXY(x, y);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QApplication::processEvents();
  }
  // Reads the mapping and the point afresh at each call. A test that drags a point has to keep the
  // start pixel from before the drag, because afterwards this gives the new place.
  QPoint PixelOf(int i) {
    const PixelMapping& map = chart.Model().Mapping();
    return QPointF(map.XPixel(series.Model().X(i)), map.YPixel(series.Model().Y(i))).toPoint();
  }

  // Members are destroyed in reverse order, so the series goes before the chart it was added to.
  TChartEx chart;
  TLineSeriesEx series;
};

// The exact plot size depends on fonts and axis labels, so only lower bounds are checked, and that
// the plot fits the viewport.
TEST_F(ChartViewTest, PlotAreaComesFromTheLaidOutChart) {
  const QRectF plot = chart.Model().Mapping().plot;
  EXPECT_GT(plot.width(), 400);
  EXPECT_GT(plot.height(), 200);
  EXPECT_TRUE(chart.viewport()->rect().contains(plot.toRect()));
}

TEST_F(ChartViewTest, ClickSelectsThePoint) {
  // -2 is neither a point index nor the -1 used for no point, so it shows that the handler did not
  // run.
  int clicked = -2;
  chart.Model().OnClickSeriesEx = [&clicked](ChartExModel&, LineSeriesExModel&, int index,
                                             Qt::MouseButton, bool, QPointF,
                                             bool&) { clicked = index; };
  QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, PixelOf(1));
  EXPECT_EQ(clicked, 1);
  EXPECT_TRUE(series.Model().IsPointSelected(1));
  EXPECT_EQ(series.Model().SelectedPointsCount(), 1);
  EXPECT_TRUE(chart.Model().IsSeriesSelected(&series.Model()));
}

// Two hours of pixels take the point from X 6 to about 8. The int cast drops part of a pixel, and
// with a plot wider than 400 pixels one pixel is less than 0.06 hours, within the tolerance of
// 0.1. Ten hours would lead to X 16, past the neighbour at 12, so the point is held kDragMargin
// before it. X values thus stay in order.
TEST_F(ChartViewTest, DragMovesThePointWithinItsLimits) {
  const QPoint start = PixelOf(1);
  const double pixelsPerHour = chart.Model().Mapping().plot.width() / 24;
  QTest::mousePress(chart.viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(chart.viewport(), start + QPoint(int(pixelsPerHour * 2), 0));
  EXPECT_TRUE(chart.Model().Dragging());
  EXPECT_NEAR(series.Model().X(1), 8, 0.1);
  // Past the next point: it stops just before it.
  QTest::mouseMove(chart.viewport(), start + QPoint(int(pixelsPerHour * 10), 0));
  QTest::mouseRelease(chart.viewport(), Qt::LeftButton, {},
                      start + QPoint(int(pixelsPerHour * 10), 0));
  EXPECT_FALSE(chart.Model().Dragging());
  EXPECT_DOUBLE_EQ(series.Model().X(1), 12 - ChartExModel::kDragMargin);
  EXPECT_NEAR(series.Model().Y(1), 50, 0.5);
}

// The stair point lies on the same X as the dragged point, a few pixels below it for small steps.
// Taking hold of the stair point by mistake would leave point 2 behind or change the level of
// point 0, so both are compared with their values from before the press.
TEST_F(ChartViewTest, APointEndingALowStepIsDraggedWithTheMouse) {
  const PixelMapping& map = chart.Model().Mapping();
  const double pixelsPerPercent = map.plot.height() / 100;
  // Point (12, y) after (4, 50): the step between them is so many whole
  // pixels high, and the mouse presses the point's own pixel.
  const int levelPixel = int(std::lround(map.YPixel(50)));
  for (int step : {5, 9, 11, 30}) {
    SCOPED_TRACE(step);
    LineSeriesExModel& model = series.Model();
    model.Clear();
    model.SetStairsEx(0, true);
    model.AddXY(4, map.YValue(levelPixel));
    model.AddXY(12, map.YValue(levelPixel - step));
    ASSERT_EQ(model.Count(), 3);  // 4, its stair point, 12
    const double level = model.Y(0);
    const double before = model.Y(2);
    const QPoint start = PixelOf(2);
    QTest::mousePress(chart.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(chart.viewport(), start + QPoint(0, -10));
    // The drag goes in two moves to show that the distance counts from the press: 20 pixels in
    // total, not 10 + 20.
    QTest::mouseMove(chart.viewport(), start + QPoint(0, -20));
    QTest::mouseRelease(chart.viewport(), Qt::LeftButton, {}, start + QPoint(0, -20));
    EXPECT_TRUE(model.IsPointSelected(2));
    EXPECT_NEAR(model.Y(2), before + 20 / pixelsPerPercent, 0.5);
    EXPECT_EQ(model.X(2), 12);
    EXPECT_EQ(model.Y(0), level);
  }
}

// Sends one wheel turn to the middle of the viewport; Qt counts 120 for a usual notch. sendEvent
// delivers at once and does not take ownership, so the event can live on the stack.
void Wheel(QWidget* viewport, int delta) {
  const QPointF centre = viewport->rect().center();
  QWheelEvent wheel(centre, viewport->mapToGlobal(centre), {}, {0, delta}, Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

// The same factor as in the model, reached through the widget's wheel event: 24 / 1.1 is about
// 21.8 hours.
TEST_F(ChartViewTest, WheelZooms) {
  Wheel(chart.viewport(), 120);
  EXPECT_NEAR(chart.Model().XMax() - chart.Model().XMin(), 24 / 1.1, 1e-9);
  chart.Model().UndoZoom();
  EXPECT_EQ(chart.Model().XMax(), 24);
}

// The up handler claims the turn and the zoom stays away. The down handler leaves its flag
// untouched, so the zoom that follows also shows that handled arrives as false.
TEST_F(ChartViewTest, WheelGoesToThePageFirst) {
  std::vector<std::string> turns;
  chart.Model().OnMouseWheelUp = [&turns](ChartExModel&, bool, QPointF, bool& handled) {
    turns.push_back("up");
    handled = true;
  };
  chart.Model().OnMouseWheelDown = [&turns](ChartExModel&, bool, QPointF, bool&) {
    turns.push_back("down");
  };
  Wheel(chart.viewport(), 120);
  EXPECT_FALSE(chart.Model().Zoomed());
  Wheel(chart.viewport(), -120);
  EXPECT_TRUE(chart.Model().Zoomed());
  EXPECT_EQ(turns, (std::vector<std::string>{"up", "down"}));
}

TEST_F(ChartViewTest, ClicksAndDoubleClicksReachThePage) {
  int clicks = 0;
  int doubleClicks = 0;
  QPointF doubleClickedAt;
  chart.Model().OnClick = [&clicks](ChartExModel&, bool, QPointF) { ++clicks; };
  chart.Model().OnDblClick = [&](ChartExModel&, bool, QPointF at) {
    ++doubleClicks;
    doubleClickedAt = at;
  };
  // The line ends at X 12, the middle of the axis, so a spot 20 pixels in from the bottom right
  // corner is clear of points and line.
  const QPoint empty = chart.Model().Mapping().plot.bottomRight().toPoint() - QPoint(20, 20);
  QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, empty);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 0);

  QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, empty);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(doubleClickedAt, QPointF(empty));

  // A drag is no click.
  const int before = clicks;
  const QPoint start = PixelOf(1);
  QTest::mousePress(chart.viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(chart.viewport(), start + QPoint(30, 0));
  QTest::mouseRelease(chart.viewport(), Qt::LeftButton, {}, start + QPoint(30, 0));
  EXPECT_EQ(clicks, before);
}

// Whole-number formats hide the rounding of the mouse position: a pixel can be slightly off (6,
// 50) and the hint still reads "6 - 50".
TEST_F(ChartViewTest, HoveringALineShowsTheValueHint) {
  chart.Model().Hint = QStringLiteral("Channel 1");
  chart.Model().ShowHint = false;
  series.Model().HintXValueFormat = QStringLiteral("0");
  series.Model().HintYValueFormat = QStringLiteral("0");
  std::vector<QPointF> moves;
  chart.Model().OnMouseMove = [&moves](ChartExModel&, bool, QPointF at) { moves.push_back(at); };
  const QPoint onPoint = PixelOf(1);
  QTest::mouseMove(chart.viewport(), onPoint);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), QPointF(onPoint));
  // The point (6, 50), by whole numbers.
  EXPECT_EQ(chart.Model().Hint, QStringLiteral("6 - 50"));
  EXPECT_TRUE(chart.Model().ShowHint);

  // The tooltip event is sent by hand, without waiting for the hover delay. The widget takes its
  // text from the model's Hint.
  QHelpEvent help(QEvent::ToolTip, onPoint, chart.viewport()->mapToGlobal(onPoint));
  QApplication::sendEvent(chart.viewport(), &help);
  EXPECT_EQ(QToolTip::text(), chart.Model().Hint);

  // Leaving the chart gives it its own hint back.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(chart.viewport(), &leave);
  EXPECT_EQ(chart.Model().Hint, QStringLiteral("Channel 1"));
  EXPECT_FALSE(chart.Model().ShowHint);
  // The same event at the same place, but ShowHint is now false, so the tooltip must go away
  // although the position is still over a point.
  QApplication::sendEvent(chart.viewport(), &help);
  // A tooltip fades out after a moment.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

// Assign takes over two separate things: the look, which ends up in the Qt chart, and the axis
// settings, which end up in the model. The gradient's end colour is looked for in the last stop of
// the background brush. The template has no series, yet the target keeps its own with three
// points.
TEST_F(ChartViewTest, TakesTheLookAndAxesOfATemplate) {
  TChartEx templateChart;
  ChartLook look;
  look.gradientVisible = true;
  look.gradientEnd = QColor::fromRgb(0xA6, 0xCA, 0xF1);
  look.legendVisible = true;
  look.title = QStringLiteral("Template");
  look.titleBold = true;
  look.margins = QMargins(0, 0, 0, 0);
  templateChart.SetLook(look);
  templateChart.Model().XDateTime = true;
  templateChart.Model().SetXAxis(45000, 45001);
  templateChart.Model().SetYAxis(0, 105);
  templateChart.Model().AllowZoom = false;

  chart.Assign(templateChart);
  EXPECT_EQ(chart.chart()->title(), QStringLiteral("Template"));
  EXPECT_TRUE(chart.chart()->titleFont().bold());
  EXPECT_TRUE(chart.chart()->legend()->isVisible());
  EXPECT_EQ(chart.chart()->margins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(chart.chart()->backgroundBrush().gradient()->stops().back().second, look.gradientEnd);
  EXPECT_EQ(chart.Model().XMin(), 45000);
  EXPECT_EQ(chart.Model().YMax(), 105);
  EXPECT_TRUE(chart.Model().XDateTime);
  EXPECT_FALSE(chart.Model().AllowZoom);
  // The series stays with the chart.
  EXPECT_EQ(chart.Model().SeriesCount(), 1);
  EXPECT_EQ(series.Model().Count(), 3);
}

// One series model can be drawn as several Qt line series, one for each unbroken piece. The null
// point at X 4 parts point 2 from points 6 and 12, so the Qt chart holds two while the test added
// one series.
TEST_F(ChartViewTest, NullPointsSplitTheLine) {
  const auto pieces = [this] { return chart.chart()->series().size(); };
  EXPECT_EQ(pieces(), 1);
  series.Model().AddNull(4, 105, QStringLiteral("1-2"));
  EXPECT_EQ(pieces(), 2);
}

// A plain Qt line series has no model behind it, so AddSeries answers false and the count stays at
// the fixture's one series.
TEST_F(ChartViewTest, TakesOnlyItsOwnSeries) {
  QLineSeries plain;
  EXPECT_FALSE(chart.AddSeries(&plain));
  EXPECT_EQ(chart.Model().SeriesCount(), 1);
}

// Made on the heap so that it can be deleted while the chart lives on. Its removal must reach both
// lists, the model's series and the Qt chart's, or one would keep a pointer to a deleted object.
TEST_F(ChartViewTest, SeriesDeletedBeforeTheChartLeavesIt) {
  auto* extra = new TLineSeriesEx;
  chart.AddSeries(extra);
  extra->Model().AddXY(3, 30);
  EXPECT_EQ(chart.Model().SeriesCount(), 2);
  delete extra;
  EXPECT_EQ(chart.Model().SeriesCount(), 1);
  EXPECT_EQ(chart.chart()->series().size(), 1);
}

}  // namespace
