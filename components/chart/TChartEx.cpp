/*
 * Shows an editable chart model through Qt Charts. Mouse and wheel events go to the model in
 * viewport pixels, and its OnRepaint callback rebuilds the axis labels and the Qt series of each
 * line. The plot area flows the other way: Qt lays it out, and TakePlotArea converts it and hands
 * it to the model, so that both work with the same pixels.
 */
#include "TChartEx.h"

#include "AxisTicks.h"
#include "TLineSeriesEx.h"

#include <QCategoryAxis>
#include <QHelpEvent>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace {

constexpr qreal kMarkerSize = 6;

bool Shift(const QInputEvent* event) { return event->modifiers() & Qt::ShiftModifier; }

QCategoryAxis* NewAxis(QChart* chart) {
  auto* axis = new QCategoryAxis(chart);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  return axis;
}

// Labels at round values (or times of day), at least `spacing` pixels apart.
void LabelAxis(QCategoryAxis& axis, double minimum, double maximum, bool dateTime, int pixels,
               int spacing) {
  axis.setRange(minimum, maximum);
  for (const QString& label : axis.categoriesLabels()) axis.remove(label);
  // The inner max keeps the divisor above zero, the outer one asks for at least one tick on a tiny
  // axis: 500 pixels at a spacing of 80 give 6.
  const int count = std::max(1, pixels / std::max(1, spacing));
  const std::vector<AxisTick> ticks =
      dateTime ? DayTimeTicks(minimum, maximum, count) : ValueTicks(minimum, maximum, count);
  for (const AxisTick& tick : ticks)
    // A category needs a unique label; a day boundary repeats "00:00".
    if (!axis.categoriesLabels().contains(tick.text)) axis.append(tick.text, tick.value);
}

}  // namespace

TChartEx::TChartEx(QWidget* parent) : QChartView(parent) {
  // The axes come first, because PaintLook and Refresh at the end of the constructor dereference
  // them.
  xAxis_ = NewAxis(chart());
  yAxis_ = NewAxis(chart());
  chart()->addAxis(xAxis_, Qt::AlignBottom);
  chart()->addAxis(yAxis_, Qt::AlignLeft);
  chart()->setBackgroundRoundness(0);
  viewport()->setMouseTracking(true);
  model_.OnRepaint = [this] { Refresh(); };
  connect(chart(), &QChart::plotAreaChanged, this, &TChartEx::TakePlotArea);
  PaintLook();
  Refresh();
}

TChartEx::~TChartEx() {
  // The series may outlive the chart: they leave it with their pieces.
  for (TLineSeriesEx* series : series_) series->pieces_.clear();
  // The callback captures this, so it is dropped before the members are torn down.
  model_.OnRepaint = nullptr;
}

bool TChartEx::AddSeries(QObject* object) {
  auto* series = qobject_cast<TLineSeriesEx*>(object);
  if (!series) return false;
  series_.push_back(series);
  model_.AddSeries(series->Model());
  // Leaving is emitted from the body of the series' destructor, while its model and pieces still
  // exist, so RemoveSeries can use both.
  connect(series, &TLineSeriesEx::Leaving, this, &TChartEx::RemoveSeries);
  Refresh();
  return true;
}

void TChartEx::RemoveSeries(TLineSeriesEx* series) {
  if (std::find(series_.begin(), series_.end(), series) == series_.end()) return;
  for (QLineSeries* piece : series->pieces_) {
    // removeSeries hands ownership back to the caller, hence the delete that follows.
    chart()->removeSeries(piece);
    delete piece;
  }
  series->pieces_.clear();
  std::erase(series_, series);
  disconnect(series, nullptr, this, nullptr);
  model_.RemoveSeries(series->Model());
}

void TChartEx::SetLook(const ChartLook& look) {
  look_ = look;
  PaintLook();
  // The label spacing is part of the look, so the ticks have to be chosen again; the series do not
  // depend on it.
  PaintAxes();
}

void TChartEx::Assign(const TChartEx& templateChart) {
  SetLook(templateChart.look_);
  model_.CopyAxesFrom(templateChart.model_);
}

void TChartEx::PaintLook() {
  QBrush background(look_.color);
  if (look_.gradientVisible) {
    QLinearGradient gradient(0, 0, 0, 1);
    // In this mode the coordinates run from 0 to 1 over the painted shape, so the gradient spans
    // top to bottom at any size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, look_.gradientStart);
    gradient.setColorAt(1, look_.gradientEnd);
    background = QBrush(gradient);
  }
  chart()->setBackgroundBrush(background);
  setBackgroundBrush(look_.color);
  chart()->legend()->setVisible(look_.legendVisible);
  chart()->setTitle(look_.title);
  QFont titleFont = chart()->titleFont();
  titleFont.setBold(look_.titleBold);
  chart()->setTitleFont(titleFont);
  chart()->setMargins(look_.margins);
  xAxis_->setGridLineColor(look_.gridColor);
  yAxis_->setGridLineColor(look_.gridColor);
}

void TChartEx::Refresh() {
  PaintAxes();
  for (TLineSeriesEx* series : series_) PaintSeries(*series);
}

void TChartEx::PaintAxes() {
  const QRectF plot = model_.Mapping().plot;
  LabelAxis(*xAxis_, model_.XMin(), model_.XMax(), model_.XDateTime, width(), look_.xLabelSpacing);
  LabelAxis(*yAxis_, model_.YMin(), model_.YMax(), model_.YDateTime,
            plot.isEmpty() ? height() : int(plot.height()), look_.yLabelSpacing);
}

// One Qt line series for each stretch of points between null points.
void TChartEx::PaintSeries(TLineSeriesEx& series) {
  // The pieces are rebuilt from nothing on each repaint, so no pointer to a piece may be kept
  // across a Refresh.
  for (QLineSeries* piece : series.pieces_) {
    chart()->removeSeries(piece);
    delete piece;
  }
  series.pieces_.clear();
  const LineSeriesExModel& model = series.Model();
  QLineSeries* piece = nullptr;
  for (int i = 0; i < model.Count(); ++i) {
    const ChartPoint& point = model.Point(i);
    if (point.isNull) {
      // Ends the stretch; the next real point opens a new piece. Points A, B, null, C give the
      // pieces A-B and C, and nulls in a row leave no empty piece.
      piece = nullptr;
      continue;
    }
    if (!piece) {
      piece = new QLineSeries;
      piece->setPen(QPen(model.SeriesColor, model.PenWidth));
      piece->setPointsVisible(true);
      piece->setMarkerSize(kMarkerSize);
      series.pieces_.push_back(piece);
    }
    piece->append(point.x, point.y);
    // The index counts within the piece, not the model: C above is point 3 of the model but point
    // 0 of its piece.
    piece->setPointConfiguration(piece->count() - 1, QXYSeries::PointConfiguration::Color,
                                 point.color);
  }
  for (QLineSeries* each : series.pieces_) {
    chart()->addSeries(each);
    // A series can be attached only to axes of the chart it is already in, so addSeries goes
    // first.
    each->attachAxis(xAxis_);
    each->attachAxis(yAxis_);
  }
}

void TChartEx::TakePlotArea() {
  // From chart to scene to viewport coordinates, the ones in which mouse positions arrive.
  const QRectF area = chart()->plotArea();
  model_.SetPlotArea(QRectF(mapFromScene(chart()->mapToScene(area.topLeft())),
                            mapFromScene(chart()->mapToScene(area.bottomRight()))));
}

void TChartEx::resizeEvent(QResizeEvent* event) {
  // The base class resizes the chart first, so that the plot area read below is the new one.
  QChartView::resizeEvent(event);
  model_.SetClientArea(viewport()->rect());
  TakePlotArea();
  PaintAxes();
}

void TChartEx::mousePressEvent(QMouseEvent* event) {
  TakePlotArea();
  model_.MousePress(event->button(), Shift(event), event->position());
  event->accept();
}

void TChartEx::mouseDoubleClickEvent(QMouseEvent* event) {
  model_.MouseDoubleClick(event->button(), Shift(event), event->position());
  event->accept();
}

void TChartEx::mouseMoveEvent(QMouseEvent* event) {
  model_.MouseMove(event->position(), Shift(event));
  // Runs after the model has handled the move, since that may change the hint.
  FollowHint(event->globalPosition().toPoint());
  event->accept();
}

void TChartEx::mouseReleaseEvent(QMouseEvent* event) {
  model_.MouseRelease(event->button(), Shift(event), event->position());
  event->accept();
}

void TChartEx::wheelEvent(QWheelEvent* event) {
  model_.MouseWheel(event->angleDelta().y(), Shift(event), event->position());
  event->accept();
}

bool TChartEx::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (model_.ShowHint && !model_.Hint.isEmpty())
      QToolTip::showText(help->globalPos(), model_.Hint, viewport());
    else
      QToolTip::hideText();
    return true;
  }
  if (event->type() == QEvent::Leave) {
    model_.MouseLeave();
    // The null point means there is no cursor position, which makes FollowHint hide an outdated
    // tooltip rather than move it.
    FollowHint({});
  }
  return QChartView::viewportEvent(event);
}

void TChartEx::FollowHint(QPoint globalPosition) {
  // Only a tooltip already on screen is updated; the first one appears through the ToolTip event.
  if (!QToolTip::isVisible() || QToolTip::text() == model_.Hint) return;
  if (model_.ShowHint && !model_.Hint.isEmpty() && !globalPosition.isNull())
    QToolTip::showText(globalPosition, model_.Hint, viewport());
  else
    QToolTip::hideText();
}
