/*
 * Stores the N distinct values and derives the closing point by index. Value and SetValue pass
 * through EditOf, which folds series point N onto 0, so one stored value serves both ends of the
 * curve. A drag is BeginDrag, any number of DragTo calls and EndDrag, with FDragged as the state
 * between them.
 */
#include "reference_curve_model.h"

namespace reefdesk {

namespace {

constexpr int kHoursPerDay = 24;

}  // namespace

// A count of 0 or less gives an empty curve with step 0 and no division; 12 points give a step of
// 2 hours.
TReferenceCurveModel::TReferenceCurveModel(int pointCount, double minimum, double maximum,
                                           double start)
    : FValues(static_cast<std::size_t>(std::max(pointCount, 0)), start),
      FHourStep(pointCount > 0 ? kHoursPerDay / pointCount : 0),
      FMinimum(minimum),
      FMaximum(maximum) {}

QString TReferenceCurveModel::EditLabel(int point) const {
  return QString::number(Hour(point)) + QLatin1Char('.');
}

int TReferenceCurveModel::EditOf(int seriesPoint) const {
  return seriesPoint == PointCount() ? 0 : seriesPoint;
}

double TReferenceCurveModel::Value(int seriesPoint) const {
  const int point = EditOf(seriesPoint);
  return point >= 0 && point < PointCount() ? FValues[static_cast<std::size_t>(point)] : 0;
}

void TReferenceCurveModel::SetValue(int seriesPoint, double value) {
  const int point = EditOf(seriesPoint);
  if (point >= 0 && point < PointCount()) FValues[static_cast<std::size_t>(point)] = value;
}

std::vector<QPointF> TReferenceCurveModel::SeriesPoints() const {
  std::vector<QPointF> points;
  if (FValues.empty()) return points;
  for (int i = 0; i <= PointCount(); ++i) points.emplace_back(Hour(i), Value(i));
  return points;
}

bool TReferenceCurveModel::BeginDrag(int seriesPoint) {
  FDragged = seriesPoint >= 0 && seriesPoint <= PointCount() && !FValues.empty() ? seriesPoint : -1;
  return FDragged >= 0;
}

bool TReferenceCurveModel::DragTo(double value) {
  // A refused value leaves the drag running and the last accepted value in place.
  if (FDragged < 0 || value < FMinimum || value > FMaximum) return false;
  SetValue(FDragged, value);
  return true;
}

int TReferenceCurveModel::EndDrag() {
  const int edit = FDragged < 0 ? -1 : EditOf(FDragged);
  FDragged = -1;
  return edit;
}

}  // namespace reefdesk
