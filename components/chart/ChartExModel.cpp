/*
 * Turns mouse events into series selection, point dragging and zooming, and asks for redrawing
 * through OnRepaint. A press selects the series under the pointer and may arm a drag; moves beyond
 * a threshold then shift the selected points until the release. axes_ converts between pixels and
 * values, and unzoomed_ holds the axes from before the first zoom. On a cyclic X axis, dummy
 * points at the axis ends carry the line across the wrap and are brought up to date when a point
 * beside it is dragged. Series are held by pointer and never deleted here, so series_ and their
 * chart_ pointers must be kept in step.
 */
#include "ChartExModel.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kCyclicLimitColor(192, 192, 192);

// Sets a flag for the lifetime of the guard.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  // Clears the flag instead of restoring it, so guards on one flag must not nest;
  // InsertCyclicGraphLimitsX returns early for that reason.
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// The series may outlive the chart, so their pointers back to it are cleared.
ChartExModel::~ChartExModel() {
  for (LineSeriesExModel* series : series_) {
    series->chart_ = nullptr;
    series->mouseOver_ = false;
  }
}

void ChartExModel::SetXAxis(double minimum, double maximum) {
  axes_.xMin = minimum;
  axes_.xMax = maximum;
  // The saved axes are stale once a new range is set; UndoZoom would otherwise bring the old range
  // back.
  unzoomed_.reset();
}

void ChartExModel::SetYAxis(double minimum, double maximum) {
  axes_.yMin = minimum;
  axes_.yMax = maximum;
  unzoomed_.reset();
}

void ChartExModel::CopyAxesFrom(const ChartExModel& other) {
  // A zoomed chart hands over its range from before the zoom, and this chart starts out unzoomed.
  const PixelMapping& from = other.unzoomed_ ? *other.unzoomed_ : other.axes_;
  SetXAxis(from.xMin, from.xMax);
  SetYAxis(from.yMin, from.yMax);
  XDateTime = other.XDateTime;
  YDateTime = other.YDateTime;
  AllowZoom = other.AllowZoom;
  Repaint();
}

void ChartExModel::Repaint() {
  if (OnRepaint) OnRepaint();
}

// ---- series

void ChartExModel::AddSeries(LineSeriesExModel& series) {
  if (series.chart_ == this) return;
  // A series belongs to one chart at a time. Its old chart has to drop the hint and selection
  // entries that point to it.
  if (series.chart_) series.chart_->RemoveSeries(series);
  series.chart_ = this;
  series_.push_back(&series);
  Repaint();
}

void ChartExModel::RemoveSeries(LineSeriesExModel& series) {
  if (series.chart_ != this) return;
  HideValueHint(series);
  series.mouseOver_ = false;
  // Taken out of the list directly, not through SelectSeries, so the series keeps its selected
  // points and its present style.
  selectedSeries_.RemoveItem(&series);
  series_.erase(std::find(series_.begin(), series_.end(), &series));
  series.chart_ = nullptr;
  Repaint();
}

LineSeriesExModel* ChartExModel::GetSeriesEx(int index) const {
  return index >= 0 && index < SeriesCount() ? series_[index] : nullptr;
}

// ---- settings

void ChartExModel::SetManageSelection(bool on) {
  const bool wasOn = manageSelection_;
  manageSelection_ = on;
  if (wasOn && !on) DeselectAllSeries();
}

void ChartExModel::SetMultipleSeriesSelection(bool on) {
  multipleSeriesSelection_ = on;
  // Switching on starts from an empty selection. Switching off keeps the selection until the next
  // SelectSeries call reduces it to one.
  if (on) DeselectAllSeries();
}

void ChartExModel::SetCyclicXAxis(bool on) {
  if (cyclicXAxis_ == on) return;
  cyclicXAxis_ = on;
  // The new flag must already be stored, since this call reads it to decide whether limit points
  // are added or deleted.
  for (LineSeriesExModel* series : series_) InsertCyclicGraphLimitsX(*series);
  Repaint();
}

// ---- series selection

bool ChartExModel::SelectSeries(LineSeriesExModel* series, bool select) {
  if (!series) return false;
  if (!multipleSeriesSelection_ && select) {
    // Only the others: deselecting the series itself would drop the point
    // selection that is selecting it.
    for (int position = SelectedSeriesCount() - 1; position >= 0; --position)
      if (LineSeriesExModel* other = GetSelectedSerie(position); other != series)
        SelectSeries(other, false);
  }
  const bool changed =
      select ? selectedSeries_.AddItem(series) : selectedSeries_.RemoveItem(series);
  // Stopping when nothing changed keeps RestyleSeries from widening the pen again for a series
  // that is already selected.
  if (!changed) return false;
  if (!select) series->DeselectAllPoints();
  RestyleSeries(*series, select);
  Repaint();
  return true;
}

void ChartExModel::RestyleSeries(LineSeriesExModel& series, bool selected) {
  if (!series.ManageSelctionStyle()) return;
  // The width is changed relative to its present value, so calls must alternate: 2 becomes 3 on
  // selection and 2 again afterwards. The colour is not remembered; deselecting sets
  // DefaulSeriesColor.
  series.PenWidth += selected ? 1 : -1;
  series.SeriesColor = selected ? SelectedSeriesColor : DefaulSeriesColor;
}

void ChartExModel::SelectAllSeries() {
  // Without multiple selection each call deselects the others, so only the last series stays
  // selected.
  for (LineSeriesExModel* series : series_) SelectSeries(series, true);
}

void ChartExModel::DeselectAllSeries() {
  // Runs backwards because each deselection removes an entry from the list being walked.
  for (int position = SelectedSeriesCount() - 1; position >= 0; --position)
    SelectSeries(GetSelectedSerie(position), false);
}

bool ChartExModel::IsSeriesSelected(const LineSeriesExModel* series) const {
  return selectedSeries_.Contains(const_cast<LineSeriesExModel*>(series));
}

LineSeriesExModel* ChartExModel::GetSelectedSerie(int position) const {
  return position >= 0 && position < SelectedSeriesCount() ? selectedSeries_.At(position).item
                                                           : nullptr;
}

// Where lines overlap, the series added first wins.
LineSeriesExModel* ChartExModel::GetPointedSeries(QPointF position) const {
  for (LineSeriesExModel* series : series_)
    if (series->ClickedIndex(position) >= 0) return series;
  return nullptr;
}

// ---- cyclic axis

double ChartExModel::InterpolatePoints(double x, double x1, double y1, double x2, double y2,
                                       double period, bool byY) {
  // The same computation with the axes swapped: x then carries a Y value and the result is an X.
  if (byY) return InterpolatePoints(x, y1, x1, y2, x2, period, false);
  if (x1 > x2) {
    // The segment crosses the wrap: one end moves by a period.
    if (period == 0) return kNoValue;
    // Leaving the margin aside, a segment from (350, 10) to (10, 20) with period 360 is handled
    // thus: for x = 5 the first end moves to -10 and the result is 17.5; for x = 355 the second
    // end moves to 370 and the result is 12.5.
    if (x < x2)
      x1 -= period + kCyclicMargin;
    else
      x2 += period + kCyclicMargin;
    x += kCyclicMargin;
    if (x < x1 && x > x2) return kNoValue;
  } else if (x < x1 || x > x2 || x1 == x2) {
    // Equal ends are refused as well, because the slope would divide by zero.
    return kNoValue;
  }
  return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

double ChartExModel::InterpolatePointsY(double x, double x1, double y1, double x2, double y2,
                                        double period) {
  return InterpolatePoints(x, x1, y1, x2, y2, period, false);
}

double ChartExModel::InterpolatePointsX(double y, double x1, double y1, double x2, double y2,
                                        double period) {
  return InterpolatePoints(y, x1, y1, x2, y2, period, true);
}

void ChartExModel::InsertCyclicGraphLimitsX(LineSeriesExModel& s) {
  // Adding and deleting points below calls back here; the outer call holds
  // the indices and finishes the work.
  if (insertingLimits_) return;
  FlagGuard guard(insertingLimits_);

  const int count = s.Count();
  int start = count > 0 && s.IsDummyPointCyclic(0) ? 0 : -1;
  int end = count > 0 && s.IsDummyPointCyclic(count - 1) ? count - 1 : -1;
  if (!cyclicXAxis_) {
    // The end point goes first, as deleting the start point would shift its index.
    if (end >= 0) s.Delete(end);
    if (start >= 0) s.Delete(start);
    return;
  }
  if (count == 0) return;

  // The wrap value must come from points that are not dummies themselves, or it would feed on its
  // own earlier result.
  const auto real = [&s](int i) { return !s.IsDummyPointStairized(i) && !s.IsDummyPointCyclic(i); };
  int first = -1;
  int last = -1;
  for (int i = 0; i < count && first < 0; ++i)
    if (real(i)) first = i;
  for (int i = count - 1; i >= 0 && last < 0; --i)
    if (real(i)) last = i;
  if (first < 0) return;

  double wrap = 0;
  if (first == last) {
    wrap = s.Y(first);  // a single point: the line stays at its value all round
  } else if (s.StairsEx()) {
    // A stair line does not slope, so the wrap takes the level of one neighbour: the first point
    // when inverted, otherwise the last.
    wrap = s.InvertedStairsEx() ? s.Y(first) : s.Y(last);
  } else {
    const double origin = XDateTime ? axes_.xMin : 0;
    // Giving the last point before the first makes x1 greater than x2, which leads
    // InterpolatePoints into its wrap case. On an axis from 0 to 360 with last point (350, 10) and
    // first point (10, 20), the value at the wrap is about 15.
    wrap = InterpolatePointsY(axes_.xMax - origin, s.X(last) - origin, s.Y(last),
                              s.X(first) - origin, s.Y(first), axes_.xMax - axes_.xMin);
    if (wrap == kNoValue) return;
  }

  // A limit point is kept only while the last real point is at least pixelSpanX_ away from the
  // axis end; closer than that, an existing one is removed.
  if (DiffBetweenValues(axes_.xMax, s.X(last)) >= pixelSpanX_) {
    if (end < 0) {
      // The axis grows only when a point is created, which puts it just beyond the previous end.
      // An existing limit point is moved in place below.
      axes_.xMax += kCyclicMargin;
      s.AddXY(axes_.xMax, wrap, LineSeriesExModel::kCyclicEndLabel, kCyclicLimitColor);
    } else {
      s.points_[end].x = axes_.xMax;
      s.points_[end].y = wrap;
    }
  } else if (end >= 0) {
    s.RemoveRaw(end);
  }

  if (DiffBetweenValues(axes_.xMin, s.X(first)) >= pixelSpanX_) {
    if (start < 0) {
      axes_.xMin -= kCyclicMargin;
      s.AddXY(axes_.xMin, wrap, LineSeriesExModel::kCyclicStartLabel, kCyclicLimitColor);
      // The new start point lies ahead of the real ones, so both indices move up by one; removing
      // it below moves them back. The stairs refresh at the end relies on them.
      ++first;
      ++last;
    } else {
      s.points_[start].x = axes_.xMin;
      s.points_[start].y = wrap;
    }
  } else if (start >= 0) {
    s.RemoveRaw(start);
    --first;
    --last;
  }

  if (s.StairsEx()) {
    s.RefreshPointStairs(last);
    s.RefreshPointStairs(first);
  }
  Repaint();
}

// ---- mouse

void ChartExModel::MousePress(Qt::MouseButton button, bool shift, QPointF position) {
  dragStart_.reset();
  dragging_ = false;
  // OnClick waits for the release, and is dropped if a drag or a double click comes in between.
  clickArmed_ = button == Qt::LeftButton;
  if (LineSeriesExModel* series = GetPointedSeries(position)) {
    series->Click(button, shift, position);
    ClickSeries(*series, button, shift, position);
  }
}

// Settles the selection first, so that OnClickSeriesEx and a following drag find the clicked
// series in its new state.
void ChartExModel::ClickSeries(LineSeriesExModel& series, Qt::MouseButton button, bool shift,
                               QPointF position) {
  if (manageSelection_) {
    if (shift) {
      // With shift, a click on an unselected series adds it. A selected one is dropped only if the
      // click missed its points, so that shift-clicking a point leaves its series selected.
      if (!IsSeriesSelected(&series))
        SelectSeries(&series, true);
      else if (series.GetClickedPoint(position) < 0)
        SelectSeries(&series, false);
    } else if (!IsSeriesSelected(&series)) {
      DeselectAllSeries();
      SelectSeries(&series, true);
    }
  }
  const int clicked = series.GetClickedPoint(position);
  bool acceptDrag = true;
  if (OnClickSeriesEx) OnClickSeriesEx(*this, series, clicked, button, shift, position, acceptDrag);
  // The handler can refuse the drag through acceptDrag. Dummy points are ruled out because their
  // positions follow from other points.
  const bool draggable = acceptDrag && clicked >= 0 && button == Qt::LeftButton && !shift &&
                         series.DragMode() != 0 && !series.IsPointDummy(clicked) &&
                         !series.IsNull(clicked);
  if (!draggable) return;
  // The width of one pixel in axis units, fixed at the press for the whole drag. DraggedValue uses
  // it as the least gap to neighbouring points; fabs is needed because values may fall as pixels
  // rise.
  pixelSpanX_ = std::fabs(axes_.XValue(position.x() + 1) - axes_.XValue(position.x()));
  pixelSpanY_ = std::fabs(axes_.YValue(position.y() + 1) - axes_.YValue(position.y()));
  dragStart_ = position;
}

void ChartExModel::MouseDoubleClick(Qt::MouseButton button, bool shift, QPointF position) {
  // The first press of the pair selected and clicked already.
  dragStart_.reset();
  dragging_ = false;
  // Keeps the release that follows from raising OnClick a second time.
  clickArmed_ = false;
  if (button == Qt::LeftButton && OnDblClick) OnDblClick(*this, shift, position);
}

void ChartExModel::MouseMove(QPointF position, bool shift) {
  if (!dragStart_) {
    // While a drag is armed the mouse belongs to the drag.
    TrackPointedSeries(position);
    if (OnMouseMove) OnMouseMove(*this, shift, position);
    return;
  }
  if (!dragging_) {
    const QPointF moved = position - *dragStart_;
    // Small movements of the hand stay a click; the larger of the two directions counts.
    if (std::max(std::fabs(moved.x()), std::fabs(moved.y())) < kDragThreshold) return;
    dragging_ = true;
    clickArmed_ = false;
  }
  DragOver(position);
}

void ChartExModel::MouseRelease(Qt::MouseButton button, bool shift, QPointF position) {
  if (dragging_) EndDrag();
  dragStart_.reset();
  // Releasing outside the client area cancels the click.
  const bool click = clickArmed_ && button == Qt::LeftButton && clientArea_.contains(position);
  clickArmed_ = false;
  if (click && OnClick) OnClick(*this, shift, position);
  // Applies to every button and also after a drag: a release away from all series without shift
  // clears the selection.
  if (manageSelection_ && !shift && !GetPointedSeries(position)) DeselectAllSeries();
}

void ChartExModel::MouseLeave() {
  for (LineSeriesExModel* series : series_)
    if (series->mouseOver_) {
      series->mouseOver_ = false;
      series->MouseLeave();
    }
}

void ChartExModel::TrackPointedSeries(QPointF position) {
  // A copy: a handler may take a series away.
  const std::vector<LineSeriesExModel*> all = series_;
  for (LineSeriesExModel* series : all) {
    // A series that an earlier handler removed gets no further events from this chart.
    if (series->chart_ != this) continue;
    const bool over = series->ClickedIndex(position) >= 0;
    if (over == series->mouseOver_) continue;
    series->mouseOver_ = over;
    if (over)
      series->MouseEnter(position);
    else
      series->MouseLeave();
  }
}

void ChartExModel::ShowValueHint(const LineSeriesExModel& series, const QString& text) {
  // Saved only once, so that passing straight from one series to another does not store the first
  // value hint as the chart's own.
  if (!savedHint_) savedHint_ = SavedHint{Hint, ShowHint};
  savedHint_->showing = &series;
  Hint = text;
  ShowHint = true;
}

void ChartExModel::HideValueHint(const LineSeriesExModel& series) {
  // Only the series whose hint is showing may restore the old one; a late call from another must
  // not wipe the current hint.
  if (!savedHint_ || savedHint_->showing != &series) return;
  Hint = savedHint_->hint;
  ShowHint = savedHint_->show;
  savedHint_.reset();
}

void ChartExModel::EndDrag() {
  dragStart_.reset();
  dragging_ = false;
  if (OnEndDrag) OnEndDrag(*this);
  Repaint();
}

void ChartExModel::DragOver(QPointF position) {
  // A refused drag moves nothing.
  if (OnDragOver && !OnDragOver(*this)) return;
  // Measured from the last accepted position. As a refusal leaves dragStart_ alone, 3 pixels
  // refused and then 2 accepted move the points by 5.
  const QPointF movement = position - *dragStart_;
  const std::vector<TListEx<LineSeriesExModel*>::Record> selected = selectedSeries_.Records();
  for (const auto& record : selected) {
    LineSeriesExModel& series = *record.item;
    if (series.DragMode() == 0) continue;
    for (int k = 0; k < series.SelectedPointsCount(); ++k) DragPoint(series, k, movement);
  }
  dragStart_ = position;
  Repaint();
}

void ChartExModel::DragPoint(LineSeriesExModel& s, int k, QPointF movement) {
  const int d = s.GetPointItem(k, 0);
  const int e = s.PrevValidPoint(d);
  const int f = s.NextValidPoint(d);
  const auto value = [](int i, auto get) {
    return i >= 0 ? std::optional<double>(get(i)) : std::nullopt;
  };
  const auto xOf = [&s](int i) { return s.X(i); };
  const auto yOf = [&s](int i) { return s.Y(i); };
  // The movement is added in pixels and converted back, so the point follows the pointer at the
  // present zoom.
  const double x = DraggedValue(axes_.XValue(axes_.XPixel(s.X(d)) + movement.x()), pixelSpanX_,
                                true, s.DragMode(), value(e, xOf), value(f, xOf));
  const double y = DraggedValue(axes_.YValue(axes_.YPixel(s.Y(d)) + movement.y()), pixelSpanY_,
                                false, s.DragMode(), value(e, yOf), value(f, yOf));
  s.points_[d].x = x;
  s.points_[d].y = y;
  // A missing or cyclic dummy neighbour means the point lies next to the wrap, whose value depends
  // on it.
  const bool atWrap = e < 0 || f < 0 || s.IsDummyPointCyclic(e) || s.IsDummyPointCyclic(f);
  if (cyclicXAxis_ && atWrap) InsertCyclicGraphLimitsX(s);
  // The index is fetched again because limit points added or removed just above may have shifted
  // it.
  if (s.StairsEx()) s.RefreshPointStairs(s.GetPointItem(k, 0));
}

// Clamps the value to the axis, then keeps it off the neighbours. With dragMode 1 on X a point
// cannot pass them; otherwise it may jump across but not land within g. With previous 10 and g 2,
// a free X drag to 9 is put just above 10, while 7 is kept; dragMode 1 turns both into just above
// 10.
double ChartExModel::DraggedValue(double moved, double g, bool xAxis, int dragMode,
                                  std::optional<double> previous,
                                  std::optional<double> next) const {
  const double minimum = xAxis ? axes_.xMin : axes_.yMin;
  const double maximum = xAxis ? axes_.xMax : axes_.yMax;
  double v = moved;
  if (v < minimum) v = minimum + kDragMargin;
  if (v > maximum) v = maximum - kDragMargin;
  const bool keepOrder = xAxis && dragMode == 1;
  // The previous point is tested first and decides alone when both neighbours are too close.
  if (previous) {
    const double p = *previous;
    const bool blocked = keepOrder ? v < p + g : (p - g <= v && v < p + g);
    if (blocked) return xAxis ? p + kDragMargin : p - kDragMargin;
  }
  if (next) {
    const double n = *next;
    const bool blocked = keepOrder ? v > n - g : (n - g < v && v <= n + g);
    if (blocked) return xAxis ? n - kDragMargin : n + kDragMargin;
  }
  return v;
}

// ---- zoom

void ChartExModel::MouseWheel(int delta, bool shift, QPointF position) {
  if (delta == 0) return;
  bool handled = false;
  const WheelHandler& handler = delta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  // A handler that sets handled replaces the built-in zoom.
  if (handler) handler(*this, shift, position, handled);
  if (!handled) Wheel(delta);
}

void ChartExModel::Wheel(int delta) {
  if (!AllowZoom || delta == 0) return;
  // Only the sign of delta counts. A step in and a step out do not quite cancel: the range ends up
  // about 1.01 times as wide.
  ZoomPercent(delta > 0 ? 110 : 90);
}

void ChartExModel::ZoomPercent(double percent) {
  if (percent <= 0) return;
  // Saved at the first zoom only, so that UndoZoom goes back past all steps at once.
  if (!unzoomed_) unzoomed_ = axes_;
  // Percentages above 100 narrow the range about its centre: 200 turns 0 to 100 into 25 to 75.
  const double factor = 100 / percent;
  const double xCentre = (axes_.xMin + axes_.xMax) / 2;
  const double yCentre = (axes_.yMin + axes_.yMax) / 2;
  const double xHalf = (axes_.xMax - axes_.xMin) / 2 * factor;
  const double yHalf = (axes_.yMax - axes_.yMin) / 2 * factor;
  axes_.xMin = xCentre - xHalf;
  axes_.xMax = xCentre + xHalf;
  axes_.yMin = yCentre - yHalf;
  axes_.yMax = yCentre + yHalf;
  Repaint();
}

void ChartExModel::UndoZoom() {
  if (!unzoomed_) return;
  // The present plot rectangle is kept, since the saved axes may hold one from before a change of
  // size.
  const QRectF plot = axes_.plot;
  axes_ = *unzoomed_;
  axes_.plot = plot;
  unzoomed_.reset();
  Repaint();
}
