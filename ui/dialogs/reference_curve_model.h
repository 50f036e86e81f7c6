// The model of the reference-curve editor: the N points of one day in user
// units, point i at hour i x H (H = 24 div N), and the closing point at 24 h
// that always holds point 0's value, since the curve runs round the day. It
// keeps the rules of dragging a point on the chart: only a value within the
// axis is taken, and point 0 and the closing point move together.
#pragma once

#include <QPointF>
#include <QString>
#include <algorithm>
#include <vector>

namespace reefdesk {

// Rows of CurveRiferimenti: a row is free while its first point, raw, lies
// below kFreeCurveBound; releasing a row writes kReleasedCurvePoint there.
inline constexpr int kFreeCurveBound = -0x7FF0;
inline constexpr int kReleasedCurvePoint = -0x8000;
constexpr bool IsFreeCurveRow(int firstPoint) { return firstPoint < kFreeCurveBound; }

class TReferenceCurveModel {
 public:
  // pointCount points, each at start, on an axis from minimum to maximum.
  TReferenceCurveModel(int pointCount, double minimum, double maximum, double start);

  int PointCount() const { return static_cast<int>(FValues.size()); }
  // The hours between two points; 0 without points.
  int HourStep() const { return FHourStep; }
  double Minimum() const { return FMinimum; }
  double Maximum() const { return FMaximum; }

  // The hour of a point of the series (0 .. N, N the closing point).
  int Hour(int seriesPoint) const { return seriesPoint * FHourStep; }
  // The label of point i's edit: its hour and a point ("0.", "2.").
  QString EditLabel(int point) const;

  // A point of the series (0 .. N); the closing point N is point 0.
  double Value(int seriesPoint) const;
  void SetValue(int seriesPoint, double value);
  const std::vector<double>& Values() const { return FValues; }
  // The series: (hour, value) of points 0 .. N - 1 and of the closing point.
  std::vector<QPointF> SeriesPoints() const;
  // The point of the edits a series point stands for (N is 0).
  int EditOf(int seriesPoint) const;

  // Dragging: a series point is taken (-1 or one outside the series takes
  // none); a value is taken only within the axis, and refused outside it;
  // the end gives the edit whose value changed (-1 when none was dragged).
  bool BeginDrag(int seriesPoint);
  bool DragTo(double value);
  int EndDrag();
  int DraggedPoint() const { return FDragged; }

 private:
  std::vector<double> FValues;
  int FHourStep;
  double FMinimum;
  double FMaximum;
  int FDragged = -1;
};

}  // namespace reefdesk
