#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

#include "PixelMapping.h"

class QChartView;
class QRubberBand;

// The rectangle zoom of a chart: the left button drawn from upper left to
// lower right shows that rectangle; drawn towards the left it shows the whole
// chart again. A rectangle smaller than a few pixels on either side does
// nothing, so that a click stays a click.
enum class ZoomGesture { None, ZoomIn, Undo };

struct ZoomStep {
  ZoomGesture gesture = ZoomGesture::None;
  PixelMapping axes;  // the axes to show after a ZoomIn
};

inline constexpr double kSmallestZoomPixels = 3;

// What a drag from `from` to `to` (pixels) does on the axes shown.
ZoomStep RectangleZoomOf(const PixelMapping& axes, QPointF from, QPointF to);

// The rectangle zoom on a Qt Charts view: it watches the view's mouse (it
// takes no event from the view's other handlers) while it is allowed, shows a
// rubber band while the button is held, and zooms the chart's axes.
class RectangleZoom : public QObject {
 public:
  explicit RectangleZoom(QChartView& view);

  bool Allowed() const { return allowed_; }
  // Outside editing only: a forbidden zoom drops a drag in progress.
  void SetAllowed(bool allowed);
  bool Zoomed() const;
  // Shows the whole chart again.
  void Undo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QChartView& view_;
  QWidget* viewport_;
  QRubberBand* band_;
  bool allowed_ = true;
  bool pressed_ = false;
  QPoint from_;
};
