/*
 * Turns a left-button drag over a chart's viewport into a zoom. The event filter notes the press,
 * stretches a rubber band during the move and, on release, maps both ends into chart coordinates
 * and lets RectangleZoomOf choose the gesture. The filter returns false on each path, so the view
 * still receives the mouse events.
 */
#include "RectangleZoom.h"

#include <QChartView>
#include <QMouseEvent>
#include <QRubberBand>
#include <cmath>

ZoomStep RectangleZoomOf(const PixelMapping& axes, QPointF from, QPointF to) {
  // Checked before the rectangle is built, so the height of a leftward drag and the edges of the
  // plot do not matter: from x 50 to x 47 is already an Undo.
  if (to.x() < from.x() && from.x() - to.x() >= kSmallestZoomPixels)
    return {ZoomGesture::Undo, axes};
  const QRectF rect = QRectF(from, to).normalized().intersected(axes.plot);
  if (rect.width() < kSmallestZoomPixels || rect.height() < kSmallestZoomPixels) return {};
  PixelMapping zoomed = axes;
  zoomed.xMin = axes.XValue(rect.left());
  zoomed.xMax = axes.XValue(rect.right());
  // Pixel y grows downwards, so the lower edge gives the minimum: with a plot from 0 to 100 pixels
  // and values 0 to 10, edges 20 and 60 give 4 to 8.
  zoomed.yMin = axes.YValue(rect.bottom());
  zoomed.yMax = axes.YValue(rect.top());
  return {ZoomGesture::ZoomIn, zoomed};
}

RectangleZoom::RectangleZoom(QChartView& view)
    : QObject(&view),
      view_(view),
      viewport_(view.viewport()),
      band_(new QRubberBand(QRubberBand::Rectangle, view.viewport())) {
  viewport_->installEventFilter(this);
}

void RectangleZoom::SetAllowed(bool allowed) {
  allowed_ = allowed;
  if (!allowed) {
    pressed_ = false;
    band_->hide();
  }
}

bool RectangleZoom::Zoomed() const { return view_.chart() && view_.chart()->isZoomed(); }

void RectangleZoom::Undo() {
  if (view_.chart()) view_.chart()->zoomReset();
}

bool RectangleZoom::eventFilter(QObject* watched, QEvent* event) {
  // Only the mouse: the view may be on its way out when other events come.
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (watched != viewport_ || !mouse || !allowed_ || !view_.chart()) return false;
  const QPoint at = mouse->position().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton) {
        pressed_ = true;
        from_ = at;
        band_->setGeometry(QRect(from_, QSize()));
      }
      break;
    case QEvent::MouseMove:
      if (pressed_) {
        band_->setGeometry(QRect(from_, at).normalized());
        band_->setVisible(std::abs(at.x() - from_.x()) >= kSmallestZoomPixels ||
                          std::abs(at.y() - from_.y()) >= kSmallestZoomPixels);
      }
      break;
    case QEvent::MouseButtonRelease:
      if (pressed_ && mouse->button() == Qt::LeftButton) {
        pressed_ = false;
        band_->hide();
        QChart& chart = *view_.chart();
        // In the chart's own coordinates, where its plot area lies.
        const QPointF from = chart.mapFromScene(view_.mapToScene(from_));
        const QPointF to = chart.mapFromScene(view_.mapToScene(at));
        // The axes keep their 0 to 1 defaults, since only the gesture is used here; the chart
        // zooms by the pixel rectangle itself.
        PixelMapping plot;
        plot.plot = chart.plotArea();
        const ZoomStep step = RectangleZoomOf(plot, from, to);
        if (step.gesture == ZoomGesture::Undo) {
          chart.zoomReset();
        } else if (step.gesture == ZoomGesture::ZoomIn) {
          chart.zoomIn(QRectF(from, to).normalized().intersected(plot.plot));
        }
      }
      break;
    default:
      break;
  }
  return false;
}
