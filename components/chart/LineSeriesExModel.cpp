/*
 * Edits the points of a line series, keeps the selected and dummy index lists, stair points and
 * colours in step with each change, and works out which point the mouse means. Adding runs through
 * InsertPoint and AfterAdd, deleting through DeletePoint; both shift the stored indices with
 * RefreshPointsIndex before they rebuild stairs, cyclic limits and styles, which look points up by
 * those indices. A stair rebuild adds and removes points itself, so its helpers take the index p
 * by reference to follow the shifts. Clicks go from pixels to an index and on to SelectPoint,
 * which also tells the chart. Without a chart the points can still be edited, but the hit tests
 * find nothing.
 */
#include "LineSeriesExModel.h"

#include "ChartExModel.h"
#include "NumberText.h"
#include "ValueFormat.h"

#include <cmath>

// These labels are only a message to AfterAdd, which clears them from the point once it has marked
// it as a dummy of the right kind.
const QString LineSeriesExModel::kDummyLabel = QStringLiteral("ChartSeriesEx_Dummy");
const QString LineSeriesExModel::kCyclicStartLabel = QStringLiteral("ChartEx_cycling_StartPoint");
const QString LineSeriesExModel::kCyclicEndLabel = QStringLiteral("ChartEx_cycling_EndPoint");
// A prefix, because the full label also carries a point number; AfterAdd therefore tests it with
// contains and not with equality.
const QString LineSeriesExModel::kStairLabelPrefix = QStringLiteral("ChartSeriesEx_Stairs_");
const QString LineSeriesExModel::kDefaultValueFormat = QStringLiteral("0.0#");
const QString LineSeriesExModel::kDefaultDateTimeFormat = QStringLiteral("hh':'nn':'ss");

namespace {

// Steps need their two points apart by more than this on both axes.
constexpr double kStairMinimumGap = 1.4e-7;
// A point stands out of the mouse's way within this many pixels.
constexpr double kPointReach = 10;
// Pixels within which a point or a line counts as under the cursor.
constexpr double kCursorReach = 3;

// Accepts the two ends in either order, as a line may run downwards or to the left.
bool Between(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Projects p onto the line and clamps to the ends. For a (0,0), b (10,0) and p (13,4), t is 1.3,
// clamped to 1, so the nearest point is (10,0) and the distance 5.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  // Two ends on the same pixel would divide by zero; t = 0 then measures the distance to a.
  const double t =
      length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
  const QPointF nearest = a + t * ab;
  return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

}  // namespace

// The chart holds plain pointers to its series, so the series must take itself out before it goes.
LineSeriesExModel::~LineSeriesExModel() {
  if (chart_) chart_->RemoveSeries(*this);
}

double LineSeriesExModel::DiffBetweenValues(double a, double b) { return std::fabs(a - b); }

void LineSeriesExModel::Repaint() {
  if (chart_) chart_->Repaint();
}

// ---- points

int LineSeriesExModel::InsertPoint(int position, const ChartPoint& point) {
  // The position must lie in 0..Count(); both callers make sure of it.
  points_.insert(points_.begin() + position, point);
  AfterAdd(position);
  return position;
}

// Places the point by X unless RefreshStairTowards has set pendingPosition_. A given colour lasts
// only while manageSelectionStyle_ is off, since AfterAdd restyles the new point.
int LineSeriesExModel::AddXY(double x, double y, const QString& label, QColor color) {
  int position = pendingPosition_;
  // Reset before inserting, so that one choice of position serves one point.
  pendingPosition_ = -1;
  if (position < 0 || position > Count()) {
    // Searching from the end with a strict comparison puts a new point after those of equal X:
    // adding 3 to X values 1, 3, 3, 5 gives position 3.
    position = Count();
    while (position > 0 && points_[position - 1].x > x) --position;
  }
  return InsertPoint(position, {x, y, false, label, color.isValid() ? color : DefaultPointsColor});
}

// Uses the same order of X as AddXY, but neither reads nor resets pendingPosition_.
int LineSeriesExModel::AddNull(double x, double y, const QString& label) {
  int position = Count();
  while (position > 0 && points_[position - 1].x > x) --position;
  return InsertPoint(position, {x, y, true, label, DefaultPointsColor});
}

// The point is not moved in the list, so keeping the order of X is up to the caller.
void LineSeriesExModel::SetXY(int i, double x, double y) {
  if (i < 0 || i >= Count()) return;
  points_[i].x = x;
  points_[i].y = y;
  Repaint();
}

void LineSeriesExModel::AfterAdd(int index) {
  // Must come first: until the indices after the new point are shifted, selection and dummy marks
  // belong to the wrong points.
  RefreshPointsIndex(index, +1);
  RefreshPointStyle(index);
  ChartPoint& point = points_[index];
  if (point.label == kDummyLabel) {
    point.label.clear();
    // Dummy points end here without a refresh of stairs or limits. This keeps the stair points
    // added by a stair refresh from starting another one.
    MakePointDummy(index, true);
  } else if (point.label == kCyclicStartLabel || point.label == kCyclicEndLabel) {
    point.label.clear();
    CyclizeDummyPoint(index, true);
  } else if (point.label.contains(kStairLabelPrefix)) {
    point.label.clear();
    StairizeDummyPoint(index, true);
  } else {
    // May insert into points_ and move its storage, so the reference point must not be used from
    // here on.
    if (stairs_) RefreshPointStairs(index);
    if (chart_ && chart_->CyclicXAxis()) chart_->InsertCyclicGraphLimitsX(*this);
  }
  if (OnAfterAddEx) OnAfterAddEx(*this, index);
  Repaint();
}

void LineSeriesExModel::Delete(int start, int count) {
  // A range that lies partly outside is refused whole, not cut to fit.
  if (start < 0 || count <= 0 || start + count > Count()) return;
  points_.erase(points_.begin() + start, points_.begin() + start + count);
  DeletePoint(start, count);
  Repaint();
}

// Does no restyling, stair refresh or repaint, so the stair code can call it in the middle of a
// walk.
void LineSeriesExModel::RemoveRaw(int index) {
  points_.erase(points_.begin() + index);
  RefreshPointsIndex(index, -1);
}

// Runs after the points are erased, so start now names the first point behind the gap. It closes
// the gap from the nearest usable point, looking before it first and then after it.
void LineSeriesExModel::DeletePoint(int start, int count) {
  RefreshPointsIndex(start, -count);
  const auto usable = [this](int j) { return !IsDummyPointStairized(j) && !IsNull(j); };
  int from = -1;
  for (int j = std::min(start, Count()) - 1; j >= 0 && from < 0; --j)
    if (usable(j)) from = j;
  for (int j = start; j < Count() && from < 0; ++j)
    if (usable(j)) from = j;
  if (from < 0) {
    // Only stair points can be left: they have nothing to draw.
    for (int j = Count() - 1; j >= 0; --j)
      if (!IsNull(j)) RemoveRaw(j);
    return;
  }
  // One refresh is enough to close the gap: deleting b from a, s1, b, s2, c leaves a, s1, s2, c,
  // and the walk from a keeps s1, deletes s2 and moves s1 to the corner between a and c.
  if (stairs_) RefreshPointStairs(from);
  if (chart_ && chart_->CyclicXAxis()) chart_->InsertCyclicGraphLimitsX(*this);
  RefreshPointStyle(start);
}

void LineSeriesExModel::Clear() {
  points_.clear();
  selected_.Clear();
  dummies_.Clear();
  Repaint();
}

// Call it once for each insertion or deletion, with delta as the change in the number of points.
// With index 3 and delta -2, entries 3 and 4 are dropped and 5 becomes 3; with delta +1, 3 becomes
// 4.
void LineSeriesExModel::RefreshPointsIndex(int index, int delta) {
  if (delta == 0) return;
  const auto moved = [index, delta](int entry) -> int {
    if (entry < index) return entry;
    if (delta > 0 || entry >= index - delta) return entry + delta;
    return -1;  // inside the deleted range
  };
  TListEx<int> selected;
  TListEx<int> dummies;
  for (const auto& record : selected_.Records())
    if (const int to = moved(record.item); to >= 0) selected.AddItem(to);
  for (const auto& record : dummies_.Records())
    if (const int to = moved(record.item); to >= 0) dummies.AddItem(to, record.group);
  // The lists are rebuilt aside and then replaced, so no entry is shifted twice or meets one not
  // yet shifted.
  selected_ = selected;
  dummies_ = dummies;
}

// ---- settings

void LineSeriesExModel::SetMultiplePointSelection(bool on) {
  multiplePointSelection_ = on;
  if (on) DeselectAllPoints();
}

void LineSeriesExModel::SetManageSelctionStyle(bool on) {
  // Points are restyled only when the setting goes from off to on; switching it off leaves the
  // colours as they are. The flag is set before the loop because RefreshPointStyle does nothing
  // without it.
  const bool restyle = on && !manageSelectionStyle_;
  manageSelectionStyle_ = on;
  if (restyle)
    for (int i = 0; i < Count(); ++i) RefreshPointStyle(i);
  Repaint();
}

void LineSeriesExModel::SetStairsEx(int which, bool value) {
  bool& setting = which == 0 ? stairs_ : invertedStairs_;
  if (which != 0 && which != 1) return;
  const bool changed = setting != value;
  setting = value;
  // Inverting while steps are off is only remembered, as there are no steps to redraw.
  if (!changed || (which == 1 && !stairs_)) return;
  // Count() is read anew on each pass, since a refresh can add or remove points.
  for (int i = 0; i < Count(); ++i) RefreshPointStairs(i);
  if (chart_ && chart_->CyclicXAxis()) chart_->InsertCyclicGraphLimitsX(*this);
  Repaint();
}

// ---- selection

bool LineSeriesExModel::SelectPoint(int index, bool select) {
  // Only a point of the series can be selected: a drag moves what is.
  if (select && (index < 0 || index >= Count())) return false;
  // In single selection the old point goes first, so selecting the point already selected still
  // counts as a change.
  if (!multiplePointSelection_ && select) DeselectAllPoints();
  const bool changed = select ? selected_.AddItem(index) : selected_.RemoveItem(index);
  if (changed) RefreshPointStyle(index);
  // Reported even when nothing changed: a series counts as selected as long as one of its points
  // is.
  if (chart_) chart_->SelectSeries(this, SelectedPointsCount() > 0);
  return changed;
}

void LineSeriesExModel::SelectAllPoints() {
  for (int i = 0; i < Count(); ++i) SelectPoint(i, true);
}

void LineSeriesExModel::DeselectAllPoints() {
  // Runs backwards because each step takes an entry out of the list being walked.
  for (int position = SelectedPointsCount() - 1; position >= 0; --position)
    SelectPoint(GetPointItem(position, 0), false);
}

int LineSeriesExModel::GetPointItem(int position, int list) const {
  const TListEx<int>& from = list == 0 ? selected_ : dummies_;
  return position >= 0 && position < from.Count() ? from.At(position).item : -1;
}

// ---- dummy points

int LineSeriesExModel::KindOf(int index) const {
  // 0 stands for a real point and differs from the kinds -1, 1 and 2.
  return dummies_.Contains(index) ? dummies_.ItemGroup(index) : 0;
}

bool LineSeriesExModel::MakePointDummy(int index, bool make) {
  const bool changed = make ? dummies_.AddItem(index) : dummies_.RemoveItem(index);
  if (changed) RefreshPointStyle(index);
  return changed;
}

bool LineSeriesExModel::KindDummyPoint(int index, int kind, bool on) {
  if (!on) return dummies_.UngroupItem(index);
  // The kind is kept as the group of an entry in the dummy list, so the entry must exist first.
  MakePointDummy(index, true);
  return dummies_.GroupItem(index, kind);
}

// Null points and cyclic limit points count as valid here; only stair points are passed over. An
// index beyond the end starts at the last point.
int LineSeriesExModel::PrevValidPoint(int index) const {
  for (int j = std::min(index, Count()) - 1; j >= 0; --j)
    if (!IsDummyPointStairized(j)) return j;
  return -1;
}

int LineSeriesExModel::NextValidPoint(int index) const {
  for (int j = std::max(index + 1, 0); j < Count(); ++j)
    if (!IsDummyPointStairized(j)) return j;
  return -1;
}

// Keeps the first stair point it meets and deletes the others, so at most one is left between p
// and its neighbour. Null points are stepped over.
LineSeriesExModel::Neighbours LineSeriesExModel::NearPoints(int& p, int direction) {
  Neighbours found;
  const int step = direction < 0 ? -1 : 1;
  int j = p + step;
  while (j >= 0 && j < Count()) {
    if (IsDummyPointStairized(j)) {
      if (found.stair < 0) {
        found.stair = j;
        j += step;
        continue;
      }
      RemoveRaw(j);
      // Walking back, a deletion shifts everything behind it. From p = 5 with stair points at 4
      // and 3, 4 is kept and 3 deleted; p becomes 4, the stair 3 and j 2. Walking forward, the
      // next point slides into j by itself.
      if (step < 0) {
        --p;
        --found.stair;
        --j;
      }
      continue;
    }
    if (!IsNull(j)) {
      found.neighbour = j;
      return found;
    }
    j += step;
  }
  // The walk ran off the list, so the stair point kept has no second point to step to and goes
  // too.
  if (found.stair >= 0) {
    RemoveRaw(found.stair);
    if (found.stair < p) --p;
    found.stair = -1;
  }
  return found;
}

bool LineSeriesExModel::GetNearPoints(int p, int& direction, int& stair) {
  // A refusal leaves direction and stair as the caller set them.
  if (p < 0 || p >= Count() || IsNull(p) || IsDummyPointStairized(p) || direction == 0)
    return false;
  const Neighbours found = NearPoints(p, direction);
  direction = found.neighbour;
  stair = found.stair;
  return true;
}

void LineSeriesExModel::RefreshPointStyle(int index) {
  if (index < 0 || index >= Count() || !manageSelectionStyle_) return;
  if (IsPointDummy(index)) {
    points_[index].color = DummyPointsColor;
    return;
  }
  const QColor color = IsPointSelected(index) ? SelectedPointsColor : DefaultPointsColor;
  points_[index].color = color;
  // A stair point takes the colour of the real point whose height it shares: the one before it, or
  // the one after it with inverted steps.
  const int stair = invertedStairs_ ? index - 1 : index + 1;
  if (stair >= 0 && stair < Count() && IsDummyPointStairized(stair)) points_[stair].color = color;
}

void LineSeriesExModel::RefreshPointStairs(int p) {
  if (p < 0 || p >= Count()) return;
  if (IsPointDummy(p)) {
    if (IsDummyPointStairized(p) && !stairs_) RemoveRaw(p);
    return;
  }
  // Forward first, as that changes only what lies behind p; the backward pass may then shift p.
  RefreshStairTowards(p, +1);
  RefreshStairTowards(p, -1);
  Repaint();
}

// Brings the stair point between p and its neighbour on one side up to date: moves the one there,
// adds a missing one, or removes it where no step is due.
void LineSeriesExModel::RefreshStairTowards(int& p, int direction) {
  if (IsNull(p)) return;  // null points have no neighbours to step to
  const Neighbours near = NearPoints(p, direction);
  const int q = near.neighbour;
  if (q < 0) return;
  // The least gap, 1.4e-7, is more than twice the stair offset of 6e-8, so a stair point always
  // fits between the two X values.
  const bool steps = stairs_ && DiffBetweenValues(Y(p), Y(q)) > kStairMinimumGap &&
                     DiffBetweenValues(X(p), X(q)) > kStairMinimumGap;
  if (!steps) {
    if (near.stair >= 0) {
      RemoveRaw(near.stair);
      if (near.stair < p) --p;
    }
    return;
  }
  const double e = kStairOffset;
  const bool forward = direction > 0;
  const double xp = X(p);
  const double xq = X(q);
  const bool pAfterQ = xp >= xq;
  double x = 0;
  double y = 0;
  // Plain steps run level from the earlier point and jump at the later one: (1,5) and (2,8) get a
  // stair point at (2 - 6e-8, 5 - 6e-8). Inverted steps jump first, giving (1 + 6e-8, 8 + 6e-8).
  // Both directions arrive at the same point, so refreshing either end agrees.
  if (!invertedStairs_) {
    x = forward ? (pAfterQ ? xq + e : xq - e) : (pAfterQ ? xp - e : xp + e);
    y = forward ? Y(p) - e : Y(q) - e;
  } else {
    x = forward ? (pAfterQ ? xp - e : xp + e) : (pAfterQ ? xq + e : xq - e);
    y = forward ? Y(q) + e : Y(p) + e;
  }
  if (near.stair < 0) {
    // Goes directly before the later of the two points. Placing it by X could go wrong where X
    // values do not ascend.
    pendingPosition_ = forward ? q : p;
    AddXY(x, y, kStairLabelPrefix + QString::number(p) + QStringLiteral("--1"), DummyPointsColor);
    if (!forward) ++p;
  } else {
    points_[near.stair].x = x;
    points_[near.stair].y = y;
  }
  RefreshPointStyle(p);
}

// ---- hit tests

int LineSeriesExModel::NearestPointByValue(double value, ValueAxis axis, Side side) const {
  int nearest = -1;
  double nearestDistance = 0;
  for (int i = 0; i < Count(); ++i) {
    if (IsPointDummy(i) || IsNull(i)) continue;
    const double offset = (axis == ValueAxis::X ? X(i) : Y(i)) - value;
    const double distance = side == Side::Above ? offset : -offset;
    // Drops points on the wrong side, whose distance is negative, together with those at the value
    // itself. For value 5 and Side::Below, points at 3, 4.9 and 6 give 2, 0.1 and -1, so 4.9 wins.
    if (distance < kSameValue) continue;
    if (nearest < 0 || distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

int LineSeriesExModel::ClickedIndex(QPointF position) const {
  if (!chart_) return -1;
  const PixelMapping map = chart_->Mapping();
  const auto pixel = [&](int i) { return QPointF(map.XPixel(X(i)), map.YPixel(Y(i))); };
  for (int i = 0; i < Count(); ++i) {
    if (IsNull(i)) continue;
    const QPointF at = pixel(i);
    if (std::fabs(at.x() - position.x()) <= kCursorReach &&
        std::fabs(at.y() - position.y()) <= kCursorReach)
      return i;
    // The segment is tested before its end point, so a mouse just short of point i + 1 still gives
    // i. A null at either end leaves no segment to hit.
    if (i + 1 < Count() && !IsNull(i + 1) &&
        DistanceToSegment(position, at, pixel(i + 1)) <= kCursorReach)
      return i;
  }
  return -1;
}

int LineSeriesExModel::GetClickedPoint(QPointF position) const {
  const int c = ClickedIndex(position);
  if (c < 0) return -1;
  const PixelMapping map = chart_->Mapping();
  const auto withinReach = [&](int k) {
    return k >= 0 && k < Count() && std::fabs(map.XPixel(X(k)) - position.x()) < kPointReach &&
           std::fabs(map.YPixel(Y(k)) - position.y()) < kPointReach;
  };
  // ClickedIndex may give the start of a segment whose end is the point meant, so both ends are
  // tried, the start first.
  for (int k : {c, c + 1}) {
    if (!withinReach(k)) continue;
    // A stair point lies a hair from the real point whose corner it draws
    // (the next point, or the previous one with inverted steps): where both
    // are within reach, the real point is the one meant.
    if (IsDummyPointStairized(k)) {
      const int corner = invertedStairs_ ? k - 1 : k + 1;
      if (withinReach(corner) && !IsPointDummy(corner)) return corner;
    }
    return k;
  }
  return -1;
}

int LineSeriesExModel::GetSeriesPointNear(QPointF position, double tolerance) const {
  if (Count() == 0 || !chart_) return -1;
  const PixelMapping map = chart_->Mapping();
  // One point has no segment, so it is tested by the fixed reach and tolerance plays no part.
  if (Count() == 1) {
    const bool near = std::fabs(map.XPixel(X(0)) - position.x()) < kPointReach &&
                      std::fabs(map.YPixel(Y(0)) - position.y()) < kPointReach;
    return near ? 0 : -1;
  }
  const double xv = map.XValue(position.x());
  const double yv = map.YValue(position.y());
  const double xSpan = map.XSpan();
  const double ySpan = map.YSpan();
  for (int i = 1; i < Count(); ++i) {
    const double x0 = X(i - 1), x1 = X(i), y0 = Y(i - 1), y1 = Y(i);
    bool hit = false;
    // The split avoids dividing by a tiny X difference on steep segments. Two points close in X
    // and equal in Y fit neither test and never hit.
    if (std::fabs(x1 - x0) > tolerance * xSpan) {
      // Tested vertically: the line's Y at the mouse's X.
      hit = Between(xv, x0, x1) &&
            std::fabs(yv - (y0 + (y1 - y0) / (x1 - x0) * (xv - x0))) <= tolerance * ySpan;
    } else if (y1 != y0) {
      // Tested horizontally: the line's X at the mouse's Y.
      hit = Between(yv, y0, y1) &&
            std::fabs(xv - (x0 + (x1 - x0) / (y1 - y0) * (yv - y0))) <= tolerance * xSpan;
    }
    if (!hit) continue;
    const double d0 = std::fabs(x0 - xv);
    const double d1 = std::fabs(x1 - xv);
    // For X from 0 to 9 and a small xSpan, a mouse at 7 has distances 7 and 2, and 2 < 5 gives i;
    // at 5.5 they are 5.5 and 3.5, and 3.5 is not below 2, so i - 1. Otherwise the nearer Y
    // decides, with a tie going to i - 1.
    if (d0 - d1 > xSpan) return d1 < d0 - d1 ? i : i - 1;
    return std::fabs(y1 - yv) < std::fabs(y0 - yv) ? i : i - 1;
  }
  return -1;
}

void LineSeriesExModel::Click(Qt::MouseButton button, bool shift, QPointF position) {
  int n = GetSeriesPointNear(position, kCursorReach);
  bool accepted = n >= 0 && !(IsNull(n) && GetClickedPoint(position) == n);
  if (accepted && IsDummyPointStairized(n)) {
    // Selection works on real points, so a stair point passes the click to the point at its own
    // height.
    n = invertedStairs_ ? NextValidPoint(n) : PrevValidPoint(n);
    accepted = n >= 0;
  }
  accepted = accepted && chart_ && chart_->ManageSelection();
  if (accepted) {
    // Shift toggles one point. A plain click on a point already selected leaves the selection
    // alone, so a group can be dragged by any of its points.
    if (shift)
      SelectPoint(n, !IsPointSelected(n));
    else if (!IsPointSelected(n)) {
      DeselectAllPoints();
      SelectPoint(n, true);
    }
  }
  bool acceptSelection = accepted;
  // Fires for clicks that were not accepted as well, so n may be -1, and after the selection has
  // changed.
  if (OnClickEx) OnClickEx(*this, n, button, shift, position, acceptSelection);
}

// ---- value hint

namespace {

std::optional<QString> AxisValueText(double value, double minimum, double maximum, bool dateTime,
                                     const QString& valueFormat, const QString& dateTimeFormat) {
  // A value outside its axis gives no text, and ValueHintText then gives no hint at all, even if
  // the other axis has one.
  if (value < minimum || value > maximum) return std::nullopt;
  if (dateTime)
    return FormatDayTime(value, dateTimeFormat.isEmpty() ? LineSeriesExModel::kDefaultDateTimeFormat
                                                         : dateTimeFormat);
  return FormatNumber(value,
                      valueFormat.isEmpty() ? LineSeriesExModel::kDefaultValueFormat : valueFormat,
                      UserDecimalSeparator(), UserThousandsSeparator());
}

}  // namespace

std::optional<QString> LineSeriesExModel::ValueHintText(QPointF position) const {
  if (!chart_) return std::nullopt;
  const PixelMapping& map = chart_->Mapping();
  const std::optional<QString> x =
      AxisValueText(map.XValue(position.x()), map.xMin, map.xMax, chart_->XDateTime,
                    HintXValueFormat, HintXDateTimeFormat);
  const std::optional<QString> y =
      AxisValueText(map.YValue(position.y()), map.yMin, map.yMax, chart_->YDateTime,
                    HintYValueFormat, HintYDateTimeFormat);
  if (!x || !y) return std::nullopt;
  return *x + QStringLiteral(" - ") + *y;
}

void LineSeriesExModel::MouseEnter(QPointF position) {
  if (chart_) {
    const int under = ClickedIndex(position);
    const int mode = chart_->ManageValueHint();
    // ClickedIndex already passes over null points, so in mode 1 any hit on the line will do.
    const bool wanted = mode == 2 || (mode == 1 && under >= 0 && !IsNull(under));
    if (wanted)
      if (const std::optional<QString> text = ValueHintText(position))
        chart_->ShowValueHint(*this, *text);
  }
  if (OnMouseEnterEx) OnMouseEnterEx(*this);
}

void LineSeriesExModel::MouseLeave() {
  if (chart_) chart_->HideValueHint(*this);
  if (OnMouseLeaveEx) OnMouseLeaveEx(*this);
}
