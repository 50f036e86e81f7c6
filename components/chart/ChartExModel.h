#pragma once

#include "LineSeriesExModel.h"
#include "PixelMapping.h"
#include "TListEx.h"

#include <QColor>
#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

// The rules of a chart whose line series the user edits with the mouse:
// series selection, the cyclic X axis (the end of the axis joins its start,
// drawn through cyclic limit points in each series), clicks, dragging of
// selected points within their limits, and zoom. The view gives it the plot
// area in pixels and forwards the mouse; it repaints when told.
class ChartExModel {
 public:
  // Interpolation that cannot be done gives this value (2^63).
  static constexpr double kNoValue = 9.223372036854776e18;
  // Margin by which the axis grows for a cyclic limit point, and by which a
  // dragged point keeps off its limits.
  static constexpr double kCyclicMargin = 4e-8;
  static constexpr double kDragMargin = 1e-7;
  // Pixels the mouse moves before a drag begins.
  static constexpr double kDragThreshold = 3;

  using ClickSeriesHandler =
      std::function<void(ChartExModel& sender, LineSeriesExModel& series, int pointClickedIndex,
                         Qt::MouseButton button, bool shift, QPointF position, bool& acceptDrag)>;
  // Answers whether a drag over the chart is accepted.
  using DragOverHandler = std::function<bool(ChartExModel& sender)>;
  using EndDragHandler = std::function<void(ChartExModel& sender)>;
  // Clicks, double clicks and moves of the mouse over the chart, for pages.
  using MouseHandler = std::function<void(ChartExModel& sender, bool shift, QPointF position)>;
  // A turn of the wheel; a handler that sets handled keeps the chart from
  // zooming.
  using WheelHandler =
      std::function<void(ChartExModel& sender, bool shift, QPointF position, bool& handled)>;

  ChartExModel() = default;
  ChartExModel(const ChartExModel&) = delete;
  ChartExModel& operator=(const ChartExModel&) = delete;
  ~ChartExModel();

  // Axes and plot area.
  double XMin() const { return axes_.xMin; }
  double XMax() const { return axes_.xMax; }
  double YMin() const { return axes_.yMin; }
  double YMax() const { return axes_.yMax; }
  void SetXAxis(double minimum, double maximum);
  void SetYAxis(double minimum, double maximum);
  // A date-time X axis: values are days; the wrap is taken relative to the
  // axis minimum.
  bool XDateTime = false;
  // A date-time Y axis: its values are days too.
  bool YDateTime = false;
  void SetPlotArea(const QRectF& pixels) { axes_.plot = pixels; }
  const PixelMapping& Mapping() const { return axes_; }
  // The whole chart in pixels: a click counts when released inside it.
  void SetClientArea(const QRectF& pixels) { clientArea_ = pixels; }
  // Takes the axes of a template chart (their ranges, unzoomed, and kinds)
  // and whether the mouse may zoom; the series and their settings stay.
  void CopyAxesFrom(const ChartExModel& other);

  // Series. The chart does not own them; a series leaves its chart when
  // removed or when the chart goes.
  void AddSeries(LineSeriesExModel& series);
  void RemoveSeries(LineSeriesExModel& series);
  int SeriesCount() const { return int(series_.size()); }
  LineSeriesExModel* GetSeriesEx(int index) const;

  // Settings.
  int ManageValueHint() const { return manageValueHint_; }
  void SetManageValueHint(int mode) { manageValueHint_ = (mode == 1 || mode == 2) ? mode : 0; }
  bool ManageSelection() const { return manageSelection_; }
  void SetManageSelection(bool on);
  bool MultipleSeriesSelection() const { return multipleSeriesSelection_; }
  void SetMultipleSeriesSelection(bool on);
  bool CyclicXAxis() const { return cyclicXAxis_; }
  void SetCyclicXAxis(bool on);
  QColor DefaulSeriesColor = QColor(255, 0, 0);
  QColor SelectedSeriesColor = QColor(255, 255, 0);
  ClickSeriesHandler OnClickSeriesEx;
  DragOverHandler OnDragOver;
  EndDragHandler OnEndDrag;
  MouseHandler OnClick;
  MouseHandler OnDblClick;
  MouseHandler OnMouseMove;
  WheelHandler OnMouseWheelDown;
  WheelHandler OnMouseWheelUp;
  std::function<void()> OnRepaint;

  // The chart's hint and whether it is shown; a value hint takes its place
  // while the mouse is over a series line.
  QString Hint;
  bool ShowHint = false;
  // Shows the value hint of a series (the chart's own hint is kept to come
  // back), and takes it away when that series showed the one showing.
  void ShowValueHint(const LineSeriesExModel& series, const QString& text);
  void HideValueHint(const LineSeriesExModel& series);

  // Series selection.
  bool SelectSeries(LineSeriesExModel* series, bool select);
  void SelectAllSeries();
  void DeselectAllSeries();
  bool IsSeriesSelected(const LineSeriesExModel* series) const;
  int SelectedSeriesCount() const { return selectedSeries_.Count(); }
  LineSeriesExModel* GetSelectedSerie(int position) const;
  // The first series with a point or segment under the mouse, or none.
  LineSeriesExModel* GetPointedSeries(QPointF position) const;

  // Adds, moves or removes the cyclic limit points of a series.
  void InsertCyclicGraphLimitsX(LineSeriesExModel& series);
  static double InterpolatePoints(double x, double x1, double y1, double x2, double y2,
                                  double period, bool byY);
  static double InterpolatePointsY(double x, double x1, double y1, double x2, double y2,
                                   double period);
  static double InterpolatePointsX(double y, double x1, double y1, double x2, double y2,
                                   double period);
  static double DiffBetweenValues(double a, double b) { return std::fabs(a - b); }

  // The mouse, in pixels of the plot. A left click fires OnClick when it is
  // released inside the chart and did not drag; the second press of a double
  // click fires OnDblClick only.
  void MousePress(Qt::MouseButton button, bool shift, QPointF position);
  void MouseDoubleClick(Qt::MouseButton button, bool shift, QPointF position);
  void MouseMove(QPointF position, bool shift = false);
  void MouseRelease(Qt::MouseButton button, bool shift, QPointF position);
  // The mouse left the chart: no series is under it any more.
  void MouseLeave();
  // The wheel: the page's handler first, then the zoom of Wheel.
  void MouseWheel(int delta, bool shift, QPointF position);
  bool Dragging() const { return dragging_; }
  // The value spans of one pixel, measured when a drag starts.
  double PixelSpanX() const { return pixelSpanX_; }
  double PixelSpanY() const { return pixelSpanY_; }

  // Zoom around the centre of the plot: 110 shows 100/110 of the range.
  bool AllowZoom = true;
  void Wheel(int delta);
  void ZoomPercent(double percent);
  void UndoZoom();
  bool Zoomed() const { return unzoomed_.has_value(); }

  void Repaint();

 private:
  void ClickSeries(LineSeriesExModel& series, Qt::MouseButton button, bool shift, QPointF position);
  void DragOver(QPointF position);
  void DragPoint(LineSeriesExModel& series, int d, QPointF movement);
  // The value a dragged point takes on one axis: moved, kept inside the axis
  // and off its neighbours.
  double DraggedValue(double moved, double pixelSpan, bool xAxis, int dragMode,
                      std::optional<double> previous, std::optional<double> next) const;
  void EndDrag();
  void RestyleSeries(LineSeriesExModel& series, bool selected);
  // Tells each series whether the mouse entered or left its line.
  void TrackPointedSeries(QPointF position);

  struct SavedHint {
    QString hint;
    bool show = false;
    const LineSeriesExModel* showing = nullptr;  // the series whose hint shows
  };

  PixelMapping axes_;
  std::optional<PixelMapping> unzoomed_;
  std::vector<LineSeriesExModel*> series_;
  TListEx<LineSeriesExModel*> selectedSeries_;
  int manageValueHint_ = 1;
  bool manageSelection_ = true;
  bool multipleSeriesSelection_ = true;
  bool cyclicXAxis_ = false;
  bool insertingLimits_ = false;
  std::optional<QPointF> dragStart_;
  bool dragging_ = false;
  bool clickArmed_ = false;
  QRectF clientArea_;
  std::optional<SavedHint> savedHint_;
  double pixelSpanX_ = 1e-7;
  double pixelSpanY_ = 1e-7;
};
