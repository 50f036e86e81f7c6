#pragma once

#include <QColor>
#include <QMargins>
#include <QString>

// How a chart looks: its colours, legend, title, margins and the spacing of
// the labels of its axes. Pages set it up on a template chart and copy it to
// the charts they create.
struct ChartLook {
  QColor color = Qt::white;  // behind the chart, where no gradient is shown
  bool gradientVisible = false;
  QColor gradientStart = Qt::white;  // top
  QColor gradientEnd = Qt::white;    // bottom
  bool legendVisible = false;
  QString title;
  bool titleBold = false;
  QMargins margins;        // pixels between the edge and the chart
  int xLabelSpacing = 70;  // least pixels between two labels of the X axis
  int yLabelSpacing = 40;  // and of the Y axis
  QColor gridColor = QColor(200, 200, 200);
};
