// The rectangle zoom: what a drag does on the axes, and the zoom of a Qt
// Charts view driven by real mouse drags, refused while it is not allowed.
#include "RectangleZoom.h"

#include <gtest/gtest.h>

#include <QChartView>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

namespace {

// A plot of 100 by 100 pixels where one pixel is 10 units in x and 1 unit in y, so expected values
// can be worked out by hand.
PixelMapping Axes() {
  PixelMapping axes;
  axes.plot = QRectF(0, 0, 100, 100);
  axes.xMin = 0;
  axes.xMax = 1000;
  axes.yMin = 0;
  axes.yMax = 100;
  return axes;
}

TEST(RectangleZoom, GesturesOfADrag) {
  struct TCase {
    const char* name;
    QPointF from;
    QPointF to;
    ZoomGesture gesture;
  };
  // A drag needs some extent both ways to count: 50 pixels wide but 1 high is still None. The
  // horizontal direction alone separates ZoomIn from Undo; up or down makes no difference to a
  // drag to the right.
  const TCase cases[] = {
      {"down right", {10, 20}, {60, 70}, ZoomGesture::ZoomIn},
      {"up right", {10, 70}, {60, 20}, ZoomGesture::ZoomIn},
      {"towards the left", {60, 20}, {10, 70}, ZoomGesture::Undo},
      {"a click", {10, 20}, {11, 21}, ZoomGesture::None},
      {"a flat line", {10, 20}, {60, 21}, ZoomGesture::None},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RectangleZoomOf(Axes(), c.from, c.to).gesture, c.gesture) << c.name;
  // Pixels 10 to 60 in x become 100 to 600. Pixel y grows downwards while the axis grows upwards,
  // so pixel 70 gives the minimum 100 - 70 = 30 and pixel 20 the maximum 80.
  const PixelMapping zoomed = RectangleZoomOf(Axes(), {10, 20}, {60, 70}).axes;
  EXPECT_DOUBLE_EQ(zoomed.xMin, 100);
  EXPECT_DOUBLE_EQ(zoomed.xMax, 600);
  EXPECT_DOUBLE_EQ(zoomed.yMin, 30);
  EXPECT_DOUBLE_EQ(zoomed.yMax, 80);
}

TEST(RectangleZoom, ADragZoomsTheViewOnlyWhileAllowed) {
  QChartView view;
  auto* chart = new QChart;
  auto* series = new QLineSeries;
  series->append(0, 0);
  series->append(1000, 100);
  chart->addSeries(series);
  chart->createDefaultAxes();
  // setChart releases the view's previous chart to the caller, so the one the view made itself is
  // remembered here and deleted after the exchange.
  QChart* made = view.chart();
  view.setChart(chart);
  delete made;
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  RectangleZoom zoom(view);
  auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
  const QRectF plot = chart->plotArea();
  // The corners lie 40 and 30 pixels either side of the plot's centre. They go from chart to scene
  // to view coordinates because the mouse events below are sent to the viewport.
  const QPoint from = view.mapFromScene(chart->mapToScene(plot.center() - QPointF(40, 30)));
  const QPoint to = view.mapFromScene(chart->mapToScene(plot.center() + QPointF(40, 30)));
  auto drag = [&view](QPoint a, QPoint b) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(view.viewport(), (a + b) / 2);
    QTest::mouseMove(view.viewport(), b);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
  };
  zoom.SetAllowed(false);
  drag(from, to);
  EXPECT_FALSE(zoom.Zoomed());
  EXPECT_DOUBLE_EQ(axis->max(), 1000);
  zoom.SetAllowed(true);
  drag(from, to);
  EXPECT_TRUE(zoom.Zoomed());
  // The drag is 80 pixels wide, so the visible range falls below half of 1000 as long as the plot
  // is wider than 160 pixels.
  EXPECT_LT(axis->max() - axis->min(), 500);
  // The same rectangle dragged from right to left is the undo gesture and brings back the full
  // range.
  drag(to, from);
  EXPECT_FALSE(zoom.Zoomed());
  EXPECT_DOUBLE_EQ(axis->max(), 1000);
  drag(from, to);
  zoom.Undo();
  EXPECT_DOUBLE_EQ(axis->min(), 0);
}

}  // namespace
