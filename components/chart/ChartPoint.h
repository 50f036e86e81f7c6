#pragma once

#include <QColor>
#include <QString>

// One point of a line series. X values of time axes are days (as the
// controller's date-times are); a null point breaks the line.
struct ChartPoint {
  double x = 0;
  double y = 0;
  bool isNull = false;
  QString label;
  QColor color;
};
