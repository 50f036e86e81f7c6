#pragma once

#include "ChartExModel.h"

#include <gtest/gtest.h>

// A chart with X from 0 to 24 and Y from 0 to 100 on a plot of 240 x 100
// pixels: 10 pixels an X unit, one pixel a Y unit. The chart around the
// plot reaches from (-30, -10) to (250, 120).
class ChartFixture : public testing::Test {
 protected:
  ChartFixture() {
    chart.SetXAxis(0, 24);
    chart.SetYAxis(0, 100);
    chart.SetPlotArea(QRectF(0, 0, 240, 100));
    chart.SetClientArea(QRectF(-30, -10, 280, 130));
    chart.AddSeries(series);
  }
  static QPointF Pixel(double x, double y) { return {x * 10, 100 - y}; }
  QPointF PixelOf(int i) const { return Pixel(series.X(i), series.Y(i)); }

  ChartExModel chart;
  LineSeriesExModel series;
};
