/*
 * Edits a light curve in place, through a reference the editor does not own. Most methods begin
 * with CountPoints(), which gives the run of used points at the front, and work inside that range.
 * Where the line is broken is held in two ways, as differing segment numbers or as StartPoint;
 * Gaps() turns both into one set of point indexes and ApplyGaps() turns such a set back.
 * Stretches() builds on Gaps(), and SetSegmentStart() changes the set, applies it and lets
 * CheckLightCurve() decide whether the result stays. Insert() and Delete() keep the size of
 * Points, so free places are used up and given back.
 */
#include "light_curve.h"

#include <algorithm>

#include "light_curve_elements.h"

namespace reefdesk::dimmers {

namespace {

constexpr int kRefused = -1;
constexpr int kCurveFull = -2;
// Has to stay equal to the value CheckLightCurve() returns for a curve that fits.
constexpr int kStorable = 1;

}  // namespace

TDimmerLightCurve MakeEmptyCurve(int pointCount) {
  TDimmerLightCurve curve;
  curve.Points.resize(static_cast<std::size_t>(std::max(pointCount, 0)));
  return curve;
}

bool TLightCurveEditor::IsUsed(int point) const {
  return point >= 0 && point < static_cast<int>(FCurve.Points.size()) &&
         FCurve.Points[static_cast<std::size_t>(point)].Used();
}

void TLightCurveEditor::Reset() {
  std::fill(FCurve.Points.begin(), FCurve.Points.end(), TDimmerLightPoint{});
  FCurve.StartPoint = kNoStartPoint;
}

// Stops at the first free point, so a used point behind a free one is not counted; Normalise()
// closes such holes after a deletion.
int TLightCurveEditor::CountPoints() const {
  int count = 0;
  while (IsUsed(count)) ++count;
  return count;
}

// Counts changes and not stretches: the numbers 0 0 1 1 0 give 2, and a single stretch gives 0.
int TLightCurveEditor::CountSegments() const {
  const int count = CountPoints();
  int changes = 0;
  for (int i = 1; i < count; ++i) {
    if (FCurve.Points[static_cast<std::size_t>(i)].Segment !=
        FCurve.Points[static_cast<std::size_t>(i - 1)].Segment) {
      ++changes;
    }
  }
  return changes;
}

int TLightCurveEditor::CountSegmentPoints(int segment) const {
  const int count = CountPoints();
  return static_cast<int>(std::count_if(
      FCurve.Points.begin(), FCurve.Points.begin() + count,
      [segment](const TDimmerLightPoint& point) { return point.Segment == segment; }));
}

int TLightCurveEditor::PreviousPoint(int point) const {
  const int count = CountPoints();
  if (point < 0 || point >= count || count < 2) return kRefused;
  return point == 0 ? count - 1 : point - 1;
}

// Finds the place by time and takes over the segment of the point before it, which for index 0 is
// the last point of the day. With points at 10, 20 and 20, a new one at 20 gets index 2, or index
// 1 when it starts a segment.
int TLightCurveEditor::Insert(std::uint32_t time, std::uint8_t level, bool newSegment) {
  if (FCurve.Points.empty()) return kRefused;
  // Used points stand first, so a used last place means there is no free one. This also makes sure
  // that pop_back() below drops a free point.
  if (FCurve.Points.back().Used()) return kCurveFull;
  const int count = CountPoints();
  int index = 0;
  while (index < count && FCurve.Points[static_cast<std::size_t>(index)].Time < time) ++index;
  // After a point at that time, unless the new point starts a segment there.
  if (index < count && FCurve.Points[static_cast<std::size_t>(index)].Time == time && !newSegment) {
    ++index;
  }
  int segment = 0;
  if (count > 0) {
    const int previous = index == 0 ? count - 1 : index - 1;
    segment = FCurve.Points[static_cast<std::size_t>(previous)].Segment;
  }
  FCurve.Points.insert(FCurve.Points.begin() + index,
                       {segment, time, FOnOff ? static_cast<std::uint8_t>(level != 0) : level});
  FCurve.Points.pop_back();
  if (newSegment && count + 1 > 1) ++FCurve.Points[static_cast<std::size_t>(index)].Segment;
  if (FCurve.StartPoint == kNoStartPoint && count == 0) {
    FCurve.StartPoint = FCurve.Points[static_cast<std::size_t>(index)].Segment;
  } else if (FCurve.StartPoint >= index) {
    // Keeps the gap before the same point: a start at 2 becomes 3 when a point goes in at 1 or 2.
    // kNoStartPoint is negative and stays as it is.
    ++FCurve.StartPoint;
  }
  return index;
}

bool TLightCurveEditor::Delete(int point, int count) {
  const int size = static_cast<int>(FCurve.Points.size());
  if (point < 0 || point >= size || count < 0 || count > size) return false;
  if (!IsUsed(point)) return count == 1;
  // Taken before the loop, since freeing points shortens the run that CountPoints() sees and the
  // wrap needs the old length.
  const int used = CountPoints();
  const int segment = FCurve.Points[static_cast<std::size_t>(point)].Segment;
  int index = point;
  for (int freed = 0; freed < count; ++freed) {
    TDimmerLightPoint& each = FCurve.Points[static_cast<std::size_t>(index)];
    if (!each.Used() || each.Segment != segment) break;
    each = TDimmerLightPoint{};
    index = (index + 1) % used;
    if (index == point) break;
  }
  return Normalise();
}

bool TLightCurveEditor::Normalise() {
  std::vector<TDimmerLightPoint>& points = FCurve.Points;
  int segmentZero = 0;
  for (const TDimmerLightPoint& point : points) {
    if (point.Used() && point.Segment == 0) ++segmentZero;
  }
  if (segmentZero == 1) {
    for (TDimmerLightPoint& point : points) {
      if (point.Used() && point.Segment == 0) point = TDimmerLightPoint{};
    }
    segmentZero = 0;
  }
  // Close up; the start of an open line moves with its point.
  std::vector<TDimmerLightPoint> used;
  int start = FCurve.StartPoint;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    // The number of used points before the start is its new index: with point 1 freed, a start at
    // 3 becomes 2. If the start itself was freed, the next used point gets that index.
    if (i == FCurve.StartPoint) start = static_cast<int>(used.size());
    if (points[static_cast<std::size_t>(i)].Used())
      used.push_back(points[static_cast<std::size_t>(i)]);
  }
  if (FCurve.StartPoint >= 0) FCurve.StartPoint = start < static_cast<int>(used.size()) ? start : 0;
  std::fill(points.begin(), points.end(), TDimmerLightPoint{});
  std::copy(used.begin(), used.end(), points.begin());
  if (segmentZero == 0) {
    const bool several = std::any_of(used.begin(), used.end(), [&](const TDimmerLightPoint& p) {
      return p.Segment != used.front().Segment;
    });
    if (several) {
      for (std::size_t i = 0; i < used.size(); ++i) {
        // Lowering all numbers by one keeps the differences between neighbours, and with them the
        // gaps: 1 1 2 2 becomes 0 0 1 1.
        if (points[i].Segment > 0) --points[i].Segment;
      }
    } else if (FCurve.StartPoint == kNoStartPoint || used.empty()) {
      // With kNoStartPoint a remaining single stretch would count as closed over midnight; -1
      // makes Gaps() report a gap before point 0, so it stays an open line.
      FCurve.StartPoint = -1;
    }
  }
  return true;
}

// Point 0 is compared with the last point, which covers midnight: 0 0 1 1 gives the gaps 0 and 2,
// while 0 0 1 1 0 gives 2 and 4.
std::set<int> TLightCurveEditor::Gaps() const {
  const int count = CountPoints();
  std::set<int> gaps;
  if (count == 0) return gaps;
  for (int i = 0; i < count; ++i) {
    const int previous = i == 0 ? count - 1 : i - 1;
    if (FCurve.Points[static_cast<std::size_t>(i)].Segment !=
        FCurve.Points[static_cast<std::size_t>(previous)].Segment) {
      gaps.insert(i);
    }
  }
  if (gaps.empty() && FCurve.StartPoint != kNoStartPoint) {
    gaps.insert(FCurve.StartPoint > 0 && FCurve.StartPoint < count ? FCurve.StartPoint : 0);
  }
  return gaps;
}

std::vector<TLightStretch> TLightCurveEditor::Stretches() const {
  const int count = CountPoints();
  if (count == 0) return {};
  const std::set<int> gaps = Gaps();
  if (gaps.empty()) return {{0, count, true}};
  std::vector<TLightStretch> stretches;
  for (auto gap = gaps.begin(); gap != gaps.end(); ++gap) {
    const auto next = std::next(gap);
    // The last stretch runs on to the first gap of the next round. With 5 points and gaps at 2 and
    // 4 it starts at 4 and has 2 + 5 - 4 = 3 points: 4, 0 and 1.
    const int end = next != gaps.end() ? *next : *gaps.begin() + count;
    stretches.push_back({*gap, end - *gap, false});
  }
  return stretches;
}

void TLightCurveEditor::ApplyGaps(const std::set<int>& gaps) {
  const int count = CountPoints();
  if (gaps.size() <= 1) {
    for (int i = 0; i < count; ++i) FCurve.Points[static_cast<std::size_t>(i)].Segment = 0;
    FCurve.StartPoint = gaps.empty() ? kNoStartPoint : *gaps.begin();
    return;
  }
  // The stretch over midnight, when there is one, keeps number 0 at both ends.
  int segment = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && gaps.count(i) != 0) ++segment;
    FCurve.Points[static_cast<std::size_t>(i)].Segment = segment;
  }
  // No gap at midnight, so the points from the last gap on belong to the first stretch: for gaps 2
  // and 4, the numbers 0 0 1 1 2 become 0 0 1 1 0.
  if (gaps.count(0) == 0) {
    for (int i = *gaps.rbegin(); i < count; ++i)
      FCurve.Points[static_cast<std::size_t>(i)].Segment = 0;
  }
  FCurve.StartPoint = kNoStartPoint;
}

bool TLightCurveEditor::SetSegmentStart(int point, bool set, int columns) {
  if (point < 0 || point >= CountPoints()) return false;
  // The change is tried on the curve itself, so this copy is what restores it when the check
  // fails.
  const TDimmerLightCurve before = FCurve;
  std::set<int> gaps = Gaps();
  if (set) {
    gaps.insert(point);
  } else {
    gaps.erase(point);
  }
  ApplyGaps(gaps);
  if (CheckLightCurve(FCurve, columns) == kStorable) return true;
  FCurve = before;
  return false;
}

}  // namespace reefdesk::dimmers
