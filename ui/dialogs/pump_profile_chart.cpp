/*
 * Draws one record's profile as a line over a time axis and turns mouse events on it into click,
 * drag and hover calls. Profile seconds become axis milliseconds counted from a fixed local
 * midnight, and Mapping reads the axes back so that pixels and values match the range now shown. A
 * press picks its point through PointAt, moves beyond the threshold report values through
 * OnDragOver, and the release ends the gesture. A drag only reports: the line changes when
 * SetProfile is called.
 */
#include "pump_profile_chart.h"

#include <QDateTime>
#include <QMouseEvent>
#include <cmath>

namespace reefdesk {

namespace {

constexpr QRgb kYellow = 0xFFFF00;
constexpr QRgb kCream = 0xF0FBFF;
constexpr QRgb kCyan = 0x00FFFF;
constexpr QRgb kSkyBlue = 0xA6CAF0;

// The day the time axis counts from, in the PC's zone (its labels are local
// times of day).
qint64 AxisOrigin() {
  static const qint64 origin = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
  return origin;
}

}  // namespace

// Rounds to whole milliseconds: 90.5 s lies 90500 ms after the origin and is labelled 00:01:30.
qint64 ProfileAxisMs(double seconds) { return AxisOrigin() + std::llround(seconds * 1000); }
double ProfileSecondsOfMs(qint64 ms) { return static_cast<double>(ms - AxisOrigin()) / 1000; }

TPumpProfileChart::TPumpProfileChart(QWidget* parent, int record)
    : QChartView(parent),
      FRecord(record),
      FSeries(new QLineSeries),
      FTimeAxis(new QDateTimeAxis),
      FLevelAxis(new QValueAxis) {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->addSeries(FSeries);
  FTimeAxis->setFormat(QStringLiteral("hh:mm:ss"));
  chart->addAxis(FTimeAxis, Qt::AlignBottom);
  chart->addAxis(FLevelAxis, Qt::AlignLeft);
  // attachAxis works only once the series and the axis both belong to the chart, so this follows
  // addSeries and addAxis.
  FSeries->attachAxis(FTimeAxis);
  FSeries->attachAxis(FLevelAxis);
  FSeries->setPointsVisible(true);
  FSeries->setMarkerSize(2);
  // The view lets go of the chart it made itself without freeing it.
  QChart* made = QChartView::chart();
  setChart(chart);
  delete made;
  setRenderHint(QPainter::Antialiasing, false);
  setMouseTracking(true);
  FZoom = new RectangleZoom(*this);
  SetAxes(FTimeMax, FLevelMax);
  SetSelectedLook(false);
}

// FProfile stays in seconds for PointPixel while the series takes axis milliseconds; both keep one
// order, so an index means the same point in each.
void TPumpProfileChart::SetProfile(const dimmerpumps::TProfile& profile) {
  FProfile = profile;
  QList<QPointF> points;
  for (const auto& point : profile)
    points.append(QPointF(static_cast<double>(ProfileAxisMs(point.X)), point.Y));
  FSeries->replace(points);
}

void TPumpProfileChart::SetAxes(double timeMax, double levelMax) {
  FTimeMax = timeMax;
  FLevelMax = levelMax;
  FTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(ProfileAxisMs(0)),
                      QDateTime::fromMSecsSinceEpoch(ProfileAxisMs(timeMax)));
  FLevelAxis->setRange(0, levelMax);
}

void TPumpProfileChart::SetTitle(const QString& title) {
  chart()->setTitle(title);
  setToolTip(title);
}

void TPumpProfileChart::SetSelectedLook(bool selected) {
  FSelected = selected;
  QPen pen = FSeries->pen();
  pen.setWidth(selected ? 4 : 2);
  FSeries->setPen(pen);
  QLinearGradient gradient(0, 0, 0, 1);
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, QColor(selected ? kCyan : kSkyBlue));
  gradient.setColorAt(1, Qt::white);
  chart()->setPlotAreaBackgroundBrush(gradient);
  chart()->setPlotAreaBackgroundVisible(true);
  chart()->setBackgroundBrush(QColor(selected ? kYellow : kCream));
}

PixelMapping TPumpProfileChart::Mapping() const {
  PixelMapping map;
  const QRectF plot = chart()->plotArea();
  // plotArea is in the chart's coordinates, so each corner goes through the scene to the view,
  // where mouse positions are measured; mapFromScene rounds it to whole pixels.
  map.plot = QRectF(mapFromScene(chart()->mapToScene(plot.topLeft())),
                    mapFromScene(chart()->mapToScene(plot.bottomRight())));
  map.xMin = ProfileSecondsOfMs(FTimeAxis->min().toMSecsSinceEpoch());
  map.xMax = ProfileSecondsOfMs(FTimeAxis->max().toMSecsSinceEpoch());
  map.yMin = FLevelAxis->min();
  map.yMax = FLevelAxis->max();
  return map;
}

QPointF TPumpProfileChart::PointPixel(int index) const {
  const PixelMapping map = Mapping();
  const auto& point = FProfile.at(static_cast<std::size_t>(index));
  return {map.XPixel(point.X), map.YPixel(point.Y)};
}

int TPumpProfileChart::PointAt(QPointF pos) const {
  int nearest = -1;
  // Starting at the reach rules out points further off. With <= a tie goes to the later index:
  // points 2 and 3 on one pixel give 3.
  double best = kPointReach;
  for (int i = 0; i < static_cast<int>(FProfile.size()); ++i) {
    const QPointF at = PointPixel(i);
    const double distance = std::hypot(at.x() - pos.x(), at.y() - pos.y());
    if (distance <= best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

void TPumpProfileChart::mousePressEvent(QMouseEvent* event) {
  FPressed = event->button() == Qt::LeftButton;
  FDragging = false;
  FPressAt = event->position().toPoint();
  FDragIndex = -1;
  if (FPressed && Editing) {
    const int index = PointAt(event->position());
    FDragIndex = index < 0 ? -1 : dimmerpumps::PressedPoint(FProfile, index);
  }
  event->accept();
}

void TPumpProfileChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (FPressed && Editing && FDragIndex >= 0) {
    // manhattanLength adds both directions, so 2 pixels across and 1 down make 3 and start the
    // drag. FDragging then holds even if the mouse returns to where it was pressed.
    if (!FDragging && (at - FPressAt).manhattanLength() >= kDragThreshold) FDragging = true;
    if (FDragging && OnDragOver) {
      const PixelMapping map = Mapping();
      OnDragOver(*this, FDragIndex, map.XValue(at.x()), map.YValue(at.y()));
    }
    return;
  }
  if (!FPressed && Editing) ShowHover(event->position());
}

void TPumpProfileChart::mouseReleaseEvent(QMouseEvent* event) {
  const bool dragged = FDragging;
  const bool clicked = FPressed && !dragged && event->button() == Qt::LeftButton;
  FPressed = false;
  FDragging = false;
  // FDragIndex is cleared only after this call, so the handler can still ask DragIndex which point
  // was moved.
  if (dragged && OnEndDrag) OnEndDrag(*this);
  FDragIndex = -1;
  if (clicked && OnClick) OnClick(*this);
}

// Qt sends the second press as this event and not as a press, so FPressed stays false and the
// release after it makes no second click.
void TPumpProfileChart::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDoubleClick) OnDoubleClick(*this);
}

void TPumpProfileChart::ShowHover(QPointF pos) {
  const int index = PointAt(pos);
  if (index < 0) {
    unsetCursor();
  } else {
    setCursor(Qt::SizeVerCursor);
  }
  if (OnHover) OnHover(*this, index);
}

}  // namespace reefdesk
