#include "TChartEx.h"
#include "TLineSeriesEx.h"

#include <QApplication>
#include <QLineSeries>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A chart of 24 hours and 0-100 % with three points, shown offscreen.
class ChartViewTest : public testing::Test {
 protected:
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
  QPoint PixelOf(int i) {
    const PixelMapping& map = chart.Model().Mapping();
    return QPointF(map.XPixel(series.Model().X(i)), map.YPixel(series.Model().Y(i))).toPoint();
  }

  TChartEx chart;
  TLineSeriesEx series;
};

TEST_F(ChartViewTest, PlotAreaComesFromTheLaidOutChart) {
  const QRectF plot = chart.Model().Mapping().plot;
  EXPECT_GT(plot.width(), 400);
  EXPECT_GT(plot.height(), 200);
  EXPECT_TRUE(chart.viewport()->rect().contains(plot.toRect()));
}

TEST_F(ChartViewTest, ClickSelectsThePoint) {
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

TEST_F(ChartViewTest, WheelZooms) {
  const QPointF centre = chart.viewport()->rect().center();
  QWheelEvent wheel(centre, chart.viewport()->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(chart.viewport(), &wheel);
  EXPECT_NEAR(chart.Model().XMax() - chart.Model().XMin(), 24 / 1.1, 1e-9);
  chart.Model().UndoZoom();
  EXPECT_EQ(chart.Model().XMax(), 24);
}

TEST_F(ChartViewTest, NullPointsSplitTheLine) {
  const auto pieces = [this] { return chart.chart()->series().size(); };
  EXPECT_EQ(pieces(), 1);
  series.Model().AddNull(4, 105, QStringLiteral("1-2"));
  EXPECT_EQ(pieces(), 2);
}

TEST_F(ChartViewTest, TakesOnlyItsOwnSeries) {
  QLineSeries plain;
  EXPECT_FALSE(chart.AddSeries(&plain));
  EXPECT_EQ(chart.Model().SeriesCount(), 1);
}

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
