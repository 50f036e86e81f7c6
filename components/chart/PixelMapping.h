#pragma once

#include <QRectF>

// The conversion between axis values and pixel positions of a plot area.
struct PixelMapping {
  QRectF plot;  // pixels
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;

  double XPixel(double x) const { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); }
  double YPixel(double y) const {
    return plot.bottom() - (y - yMin) / (yMax - yMin) * plot.height();
  }
  double XValue(double px) const {
    return xMin + (px - plot.left()) / plot.width() * (xMax - xMin);
  }
  double YValue(double py) const {
    return yMin + (plot.bottom() - py) / plot.height() * (yMax - yMin);
  }
  // The value span of one pixel on each axis.
  double XSpan() const { return (xMax - xMin) / plot.width(); }
  double YSpan() const { return (yMax - yMin) / plot.height(); }
};
