#pragma once

#include "ChartPoint.h"
#include "TListEx.h"

#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

class ChartExModel;

// The points of a line series and their rules: selection, dummy points that
// draw steps (stair points) and the wrap of a cyclic axis (cyclic limit
// points), and the hit tests of the mouse. Dummy points live among the real
// ones, so every index here is an index into all points.
class LineSeriesExModel {
 public:
  // Kinds of dummy points, kept as the groups of the dummy list.
  static constexpr int kPlainDummy = -1;
  static constexpr int kStairPoint = 1;
  static constexpr int kCyclicLimit = 2;
  // Labels by which an added point announces that it is a dummy point.
  static const QString kDummyLabel;
  static const QString kCyclicStartLabel;
  static const QString kCyclicEndLabel;
  static const QString kStairLabelPrefix;
  // Offset of a stair point from the corner it draws.
  static constexpr double kStairOffset = 6e-8;

  using ClickHandler =
      std::function<void(LineSeriesExModel& sender, int pointClickedIndex, Qt::MouseButton button,
                         bool shift, QPointF position, bool& acceptSelection)>;
  using AfterAddHandler = std::function<void(LineSeriesExModel& sender, int valueIndex)>;
  using NotifyHandler = std::function<void(LineSeriesExModel& sender)>;
  // Formats of the value hint when the series leaves them empty.
  static const QString kDefaultValueFormat;
  static const QString kDefaultDateTimeFormat;

  LineSeriesExModel() = default;
  ~LineSeriesExModel();
  LineSeriesExModel(const LineSeriesExModel&) = delete;
  LineSeriesExModel& operator=(const LineSeriesExModel&) = delete;

  ChartExModel* Chart() const { return chart_; }

  // Points. Adding keeps the points in order of X, except for a point whose
  // position the series chose itself.
  int Count() const { return int(points_.size()); }
  const ChartPoint& Point(int i) const { return points_[i]; }
  double X(int i) const { return points_[i].x; }
  double Y(int i) const { return points_[i].y; }
  bool IsNull(int i) const { return points_[i].isNull; }
  int AddXY(double x, double y, const QString& label = {}, QColor color = {});
  int AddNull(double x, double y, const QString& label = {});
  // Changes the values of a point; the caller refreshes steps and wrap.
  void SetXY(int i, double x, double y);
  void Delete(int i) { Delete(i, 1); }
  void Delete(int start, int count);
  void Clear();

  // Settings.
  int DragMode() const { return dragMode_; }
  void SetDragMode(int mode) { dragMode_ = (mode == 1 || mode == 2) ? mode : 0; }
  bool MultiplePointSelction() const { return multiplePointSelection_; }
  void SetMultiplePointSelection(bool on);
  bool ManageSelctionStyle() const { return manageSelectionStyle_; }
  void SetManageSelctionStyle(bool on);
  bool StairsEx() const { return stairs_; }
  bool InvertedStairsEx() const { return invertedStairs_; }
  // which 0: steps, which 1: inverted steps.
  void SetStairsEx(int which, bool value);
  QColor DefaultPointsColor = QColor(255, 0, 0);
  QColor SelectedPointsColor = QColor(255, 255, 0);
  QColor DummyPointsColor = QColor(192, 192, 192);
  QColor SeriesColor = QColor(255, 0, 0);
  int PenWidth = 1;
  ClickHandler OnClickEx;
  AfterAddHandler OnAfterAddEx;
  NotifyHandler OnMouseEnterEx;
  NotifyHandler OnMouseLeaveEx;
  // Patterns of the value hint (see ValueFormat.h): numbers on a value axis,
  // date-times on a date-time axis.
  QString HintXValueFormat;
  QString HintYValueFormat;
  QString HintXDateTimeFormat;
  QString HintYDateTimeFormat;

  // Selection.
  bool SelectPoint(int index, bool select);
  void SelectAllPoints();
  void DeselectAllPoints();
  bool IsPointSelected(int index) const { return selected_.Contains(index); }
  int SelectedPointsCount() const { return selected_.Count(); }
  // The point index at a position of the selected list (list 0) or the
  // dummy list (list 1); -1 outside.
  int GetPointItem(int position, int list) const;

  // Dummy points.
  bool MakePointDummy(int index, bool make);
  bool StairizeDummyPoint(int index, bool on) { return KindDummyPoint(index, kStairPoint, on); }
  bool CyclizeDummyPoint(int index, bool on) { return KindDummyPoint(index, kCyclicLimit, on); }
  bool IsPointDummy(int index) const { return dummies_.Contains(index); }
  bool IsDummyPointStairized(int index) const { return KindOf(index) == kStairPoint; }
  bool IsDummyPointCyclic(int index) const { return KindOf(index) == kCyclicLimit; }
  int DummyPointsCount() const { return dummies_.Count(); }

  // The nearest point before / after index that is not a stair point.
  int PrevValidPoint(int index) const;
  int NextValidPoint(int index) const;
  // Walks from p towards direction (< 0 backwards) to the next point that
  // is no stair point, deleting all stair points but the first on the way.
  // Results: direction = that point or -1, stair = the stair point or -1.
  bool GetNearPoints(int p, int& direction, int& stair);
  void RefreshPointStyle(int index);
  // Rebuilds the stair points between point p and its neighbours.
  void RefreshPointStairs(int p);

  // The real point whose X or Y value lies nearest to value on one side of
  // it (above it or below it). A point within kSameValue of value counts as
  // lying at it and is passed over; -1 when no real point lies on that side.
  enum class ValueAxis { X, Y };
  enum class Side { Below, Above };
  static constexpr double kSameValue = 8e-8;
  int NearestPointByValue(double value, ValueAxis axis, Side side) const;

  // Hit tests, in pixels of the chart.
  // The index of the point, or of the start of the segment, under (X, Y).
  int ClickedIndex(QPointF position) const;
  int GetSeriesPointNear(QPointF position, double tolerance) const;
  int GetClickedPoint(QPointF position) const;
  // A click of the mouse on the series: selects the point clicked.
  void Click(Qt::MouseButton button, bool shift, QPointF position);
  // The mouse came onto the line: the value hint by the chart's
  // ManageValueHint (0 none, 1 over a point that is not null, 2 always).
  void MouseEnter(QPointF position);
  void MouseLeave();
  // "x - y" at a pixel position, by the hint formats; none when a value lies
  // outside its axis or a format fails.
  std::optional<QString> ValueHintText(QPointF position) const;

  static double DiffBetweenValues(double a, double b);

 private:
  friend class ChartExModel;

  struct Neighbours {
    int neighbour = -1;
    int stair = -1;
  };

  int KindOf(int index) const;
  bool KindDummyPoint(int index, int kind, bool on);
  int InsertPoint(int position, const ChartPoint& point);
  void AfterAdd(int index);
  void RefreshPointsIndex(int index, int delta);
  void DeletePoint(int start, int count);
  // Removes one point and shifts the indices, refreshing nothing.
  void RemoveRaw(int index);
  // The walk of GetNearPoints; p follows the deletions before it.
  Neighbours NearPoints(int& p, int direction);
  void RefreshStairTowards(int& p, int direction);
  void Repaint();

  ChartExModel* chart_ = nullptr;
  std::vector<ChartPoint> points_;
  TListEx<int> selected_;
  TListEx<int> dummies_;
  int pendingPosition_ = -1;
  bool mouseOver_ = false;
  int dragMode_ = 1;
  bool multiplePointSelection_ = true;
  bool manageSelectionStyle_ = true;
  bool stairs_ = false;
  bool invertedStairs_ = false;
};
