#include "TChartEx.h"

#include "AxisTicks.h"
#include "TLineSeriesEx.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>

namespace {

// Pixels between two labels of the X axis.
constexpr int kXLabelSpacing = 70;
constexpr qreal kMarkerSize = 6;

}  // namespace

TChartEx::TChartEx(QWidget* parent) : QChartView(parent) {
  chart()->legend()->hide();
  xAxis_ = new QCategoryAxis(chart());
  xAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  yAxis_ = new QValueAxis(chart());
  chart()->addAxis(xAxis_, Qt::AlignBottom);
  chart()->addAxis(yAxis_, Qt::AlignLeft);
  model_.OnRepaint = [this] { Refresh(); };
  connect(chart(), &QChart::plotAreaChanged, this, &TChartEx::TakePlotArea);
  Refresh();
}

TChartEx::~TChartEx() {
  // The series may outlive the chart: they leave it with their pieces.
  for (TLineSeriesEx* series : series_) series->pieces_.clear();
  model_.OnRepaint = nullptr;
}

bool TChartEx::AddSeries(QObject* object) {
  auto* series = qobject_cast<TLineSeriesEx*>(object);
  if (!series) return false;
  series_.push_back(series);
  model_.AddSeries(series->Model());
  connect(series, &TLineSeriesEx::Leaving, this, &TChartEx::RemoveSeries);
  Refresh();
  return true;
}

void TChartEx::RemoveSeries(TLineSeriesEx* series) {
  if (std::find(series_.begin(), series_.end(), series) == series_.end()) return;
  for (QLineSeries* piece : series->pieces_) {
    chart()->removeSeries(piece);
    delete piece;
  }
  series->pieces_.clear();
  std::erase(series_, series);
  disconnect(series, nullptr, this, nullptr);
  model_.RemoveSeries(series->Model());
}

void TChartEx::Refresh() {
  PaintAxes();
  for (TLineSeriesEx* series : series_) PaintSeries(*series);
}

void TChartEx::PaintAxes() {
  yAxis_->setRange(model_.YMin(), model_.YMax());
  xAxis_->setRange(model_.XMin(), model_.XMax());
  for (const QString& label : xAxis_->categoriesLabels()) xAxis_->remove(label);
  const int count = std::max(1, width() / kXLabelSpacing);
  const std::vector<AxisTick> ticks = model_.XDateTime
                                          ? DayTimeTicks(model_.XMin(), model_.XMax(), count)
                                          : ValueTicks(model_.XMin(), model_.XMax(), count);
  for (const AxisTick& tick : ticks)
    // A category needs a unique label; a day boundary repeats "00:00".
    if (!xAxis_->categoriesLabels().contains(tick.text)) xAxis_->append(tick.text, tick.value);
}

// One Qt line series for each stretch of points between null points.
void TChartEx::PaintSeries(TLineSeriesEx& series) {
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
    piece->setPointConfiguration(piece->count() - 1, QXYSeries::PointConfiguration::Color,
                                 point.color);
  }
  for (QLineSeries* each : series.pieces_) {
    chart()->addSeries(each);
    each->attachAxis(xAxis_);
    each->attachAxis(yAxis_);
  }
}

void TChartEx::TakePlotArea() {
  const QRectF area = chart()->plotArea();
  model_.SetPlotArea(QRectF(mapFromScene(chart()->mapToScene(area.topLeft())),
                            mapFromScene(chart()->mapToScene(area.bottomRight()))));
}

void TChartEx::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  TakePlotArea();
  PaintAxes();
}

void TChartEx::mousePressEvent(QMouseEvent* event) {
  TakePlotArea();
  model_.MousePress(event->button(), event->modifiers() & Qt::ShiftModifier, event->position());
  event->accept();
}

void TChartEx::mouseMoveEvent(QMouseEvent* event) {
  model_.MouseMove(event->position());
  event->accept();
}

void TChartEx::mouseReleaseEvent(QMouseEvent* event) {
  model_.MouseRelease(event->button(), event->modifiers() & Qt::ShiftModifier, event->position());
  event->accept();
}

void TChartEx::wheelEvent(QWheelEvent* event) {
  model_.Wheel(event->angleDelta().y());
  event->accept();
}
