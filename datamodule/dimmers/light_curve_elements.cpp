/*
 * Converts between a curve and the short elements in which the unit's table stores it.
 * SplitIntoElements() cuts each stretch into elements that share their end points, so that
 * JoinElements() can recognise them as one line. Joining works on groups whose points are placed
 * by their distance from the group's start, which lets a line run over midnight without its order
 * breaking. The finished groups are then laid out by time of day, through StartPoint if there is
 * one group and through segment numbers if there are several. CheckLightCurve() does a trial split
 * to see whether a curve fits the channel's columns.
 */
#include "light_curve_elements.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace reefdesk::dimmers {

namespace {

constexpr int kDay = kDayUnits;
constexpr int kNotStorable = -2;
constexpr int kEmpty = 0;
constexpr int kStorable = 1;

// The forward distance along the day from a to b (24:00 is 00:00 again).
int Step(std::uint32_t a, std::uint32_t b) {
  // A target earlier than the origin is taken to lie past midnight: from kDay - 10 to 5 is 15
  // units. From kDay to 0 is 0 units, as both are the same moment.
  const int from = static_cast<int>(a);
  const int to = static_cast<int>(b);
  return to >= from ? to - from : to + kDay - from;
}

int CircleTime(std::uint32_t time) { return static_cast<int>(time) % kDay; }

// Position changes when groups are joined, while Point keeps the time of day it was stored with.
struct TPlaced {
  int Position = 0;  // from the group's start along the day
  TElementPoint Point;
};

// Elements joined into one stretch: its points along the day from Start.
struct TGroup {
  int Start = 0;
  int Length = 0;  // above a day: the stretch closes on itself
  // Not empty and ordered by Position: Join() reads both ends, and LevelAt() does a binary search.
  std::vector<TPlaced> Points;
};

// Needs an element with at least one point. The times kDay - 10, 5 and 20 give a Start of kDay -
// 10, the positions 0, 15 and 30, and a Length of 30.
TGroup GroupOf(const TCurveElement& element) {
  TGroup group;
  group.Start = CircleTime(element.front().Time);
  int position = 0;
  for (std::size_t i = 0; i < element.size(); ++i) {
    if (i > 0) position += Step(element[i - 1].Time, element[i].Time);
    if (position > kDay) break;  // a run round the day more than once
    group.Points.push_back({position, element[i]});
  }
  group.Length = group.Points.back().Position;
  return group;
}

// The level of the group's line at position; none when a point of the group
// lies there, or outside it.
std::optional<std::uint8_t> LevelAt(const TGroup& group, int position) {
  // Finds the first point at or after position; the point before it is then the other end of the
  // line to interpolate on.
  const auto after =
      std::lower_bound(group.Points.begin(), group.Points.end(), position,
                       [](const TPlaced& placed, int value) { return placed.Position < value; });
  if (after == group.Points.end() || after == group.Points.begin() || after->Position == position) {
    return std::nullopt;
  }
  const auto before = std::prev(after);
  const std::optional<double> level = InterpolateAt(position, before->Position, before->Point.Level,
                                                    after->Position, after->Point.Level, 0);
  if (!level) return std::nullopt;
  return static_cast<std::uint8_t>(std::lround(*level));
}

// The later group's points where the earlier one runs take its level there;
// points at a position of the earlier one add nothing.
void AddOverlapping(TGroup& joined, const TGroup& earlier, int earlierOffset,
                    const std::vector<TPlaced>& later) {
  // Positions in later are already measured from the start of the joined group, where the earlier
  // group begins at earlierOffset: with an offset of 100, a point at 130 lies at 30 in the earlier
  // one.
  for (const TPlaced& placed : later) {
    const int inEarlier = placed.Position - earlierOffset;
    if (inEarlier >= 0 && inEarlier <= earlier.Length) {
      const std::optional<std::uint8_t> level = LevelAt(earlier, inEarlier);
      // Puts the point on the earlier group's line, so the earlier group keeps its shape wherever
      // both run.
      if (level) joined.Points.push_back({placed.Position, {placed.Point.Time, *level}});
    } else {
      joined.Points.push_back(placed);
    }
  }
}

// Joins later into earlier when they meet; false, and nothing changed, when
// they do not.
bool Join(TGroup& earlier, const TGroup& later) {
  // How far after the earlier start the later one begins, from 0 to kDay - 1. Starts at 100 and 50
  // give kDay - 50, so a later group that begins shortly before the earlier one has a large
  // offset.
  const int offset = ((later.Start - earlier.Start) % kDay + kDay) % kDay;
  const TElementPoint& earlierFirst = earlier.Points.front().Point;
  const TElementPoint& earlierLast = earlier.Points.back().Point;
  // Goes on from the earlier one's last point.
  if (offset == earlier.Length && later.Points.front().Point.Level == earlierLast.Level) {
    // Starts at 1 because the later group's first point is the earlier one's last, which would
    // otherwise appear twice.
    for (std::size_t i = 1; i < later.Points.size(); ++i) {
      earlier.Points.push_back({earlier.Length + later.Points[i].Position, later.Points[i].Point});
    }
    earlier.Length += later.Length;
    return true;
  }
  // Leads into the earlier one's first point.
  if (offset > earlier.Length && offset + later.Length == kDay &&
      later.Points.back().Point.Level == earlierFirst.Level) {
    // Leaves out the later group's last point, which is the same as the earlier one's first. The
    // joined group now begins at the later start, so the earlier positions move up by the later
    // length.
    std::vector<TPlaced> points(later.Points.begin(), std::prev(later.Points.end()));
    for (const TPlaced& placed : earlier.Points) {
      points.push_back({placed.Position + later.Length, placed.Point});
    }
    earlier.Points = std::move(points);
    earlier.Start = later.Start;
    earlier.Length += later.Length;
    return true;
  }
  TGroup joined;
  // Ends that touch at different levels match neither case above. They do not count as an overlap
  // here either, so such groups can stay apart as separate stretches.
  if (offset < earlier.Length) {
    // Starts within the earlier one; what runs on past midnight into its
    // start is placed there.
    joined.Start = earlier.Start;
    joined.Points = earlier.Points;
    std::vector<TPlaced> later2;
    for (const TPlaced& placed : later.Points) {
      int position = offset + placed.Position;
      if (position > kDay) position -= kDay;
      later2.push_back({position, placed.Point});
    }
    AddOverlapping(joined, earlier, 0, later2);
    // Uses the length before wrapping, so it can exceed a day: an offset of 20 and a later length
    // of kDay - 10 give kDay + 10, which CloseIfRoundTheDay() takes as closed.
    joined.Length = std::max(earlier.Length, offset + later.Length);
  } else if (offset + later.Length > kDay) {
    // Starts before the earlier one and runs into it.
    const int shift = kDay - offset;
    joined.Start = later.Start;
    // The earlier group begins shift units after the later one: with an offset of kDay - 50, its
    // point at position 10 moves to 60.
    for (const TPlaced& placed : earlier.Points) {
      joined.Points.push_back({placed.Position + shift, placed.Point});
    }
    AddOverlapping(joined, earlier, shift, later.Points);
    joined.Length = std::max(earlier.Length + shift, later.Length);
  } else {
    return false;
  }
  // The added points stand behind the earlier group's own, so the order has to be restored before
  // another Join() searches by position.
  std::stable_sort(joined.Points.begin(), joined.Points.end(),
                   [](const TPlaced& a, const TPlaced& b) { return a.Position < b.Position; });
  earlier = std::move(joined);
  return true;
}

std::vector<TGroup> JoinIntoGroups(const std::vector<TCurveElement>& elements) {
  std::vector<TGroup> groups;
  for (const TCurveElement& element : elements) {
    if (element.empty()) continue;
    groups.push_back(GroupOf(element));
    // The new group joins the earliest it meets; the groups it bridges follow.
    std::size_t target = groups.size() - 1;
    // A join makes the target longer, so it may now meet a group it missed before and the search
    // starts again. This ends because a join removes one group.
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t other = 0; other < groups.size() && !joined; ++other) {
        if (other == target) continue;
        // Join() is not symmetric: where two groups overlap, its first argument sets the levels.
        // The lower index goes first, so the line from the earlier elements wins.
        const std::size_t first = std::min(other, target);
        const std::size_t second = std::max(other, target);
        TGroup candidate = groups[first];
        if (Join(candidate, groups[second])) {
          groups[first] = std::move(candidate);
          groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(second));
          // Erasing the higher index leaves the lower one valid, so it can serve as the new
          // target.
          target = first;
          joined = true;
        }
      }
    }
  }
  return groups;
}

// A group that ends at its first point after a day closes on itself; that
// last point is its first again.
bool CloseIfRoundTheDay(TGroup& group) {
  if (group.Length > kDay) return true;
  const TElementPoint& first = group.Points.front().Point;
  const TElementPoint& last = group.Points.back().Point;
  if (group.Length == kDay && group.Points.size() > 1 && last.Level == first.Level &&
      CircleTime(last.Time) == CircleTime(first.Time)) {
    // The repeated end point is dropped, as a closed curve holds its first point once;
    // SplitIntoElements() adds it again.
    group.Points.pop_back();
    return true;
  }
  return false;
}

std::vector<TElementPoint> Walk(const TGroup& group) {
  std::vector<TElementPoint> walk;
  for (const TPlaced& placed : group.Points) walk.push_back(placed.Point);
  return walk;
}

// Where the walk passes midnight: the first point earlier than the one
// before it; 0 when it does not.
std::size_t Midnight(const std::vector<TElementPoint>& walk) {
  // Relies on the stored times: kDay - 10, 5 and 20 give 1, the index of the first point after
  // midnight.
  for (std::size_t i = 1; i < walk.size(); ++i) {
    if (walk[i].Time < walk[i - 1].Time) return i;
  }
  return 0;
}

// Points that will share one segment number. There is at least one, since sorting reads the front
// and the back; Order is the group's index and settles ties.
struct TPiece {
  std::vector<TElementPoint> Points;
  std::size_t Order = 0;
};

void Fill(TDimmerLightCurve& curve, const std::vector<TElementPoint>& points,
          const std::vector<int>& segments) {
  // Points beyond the curve's size are dropped, and places not reached stay free.
  const std::size_t count = std::min(points.size(), curve.Points.size());
  for (std::size_t i = 0; i < count; ++i) {
    curve.Points[i] = {segments[i], points[i].Time, points[i].Level};
  }
}

void FillOneStretch(TDimmerLightCurve& curve, TGroup& group) {
  const bool closed = CloseIfRoundTheDay(group);
  std::vector<TElementPoint> walk = Walk(group);
  if (closed) {
    // A closed line has no start of its own, so its points can simply be put in order of the day.
    std::stable_sort(walk.begin(), walk.end(), [](const TElementPoint& a, const TElementPoint& b) {
      return CircleTime(a.Time) < CircleTime(b.Time);
    });
    curve.StartPoint = kNoStartPoint;
  } else {
    const std::size_t midnight = Midnight(walk);
    // Brings the points after midnight to the front, and StartPoint keeps where the line began.
    // The times kDay - 10, 5 and 20 become 5, 20 and kDay - 10, with a StartPoint of 3 - 1 = 2.
    std::rotate(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(midnight), walk.end());
    curve.StartPoint = midnight == 0 ? 0 : static_cast<int>(walk.size() - midnight);
  }
  Fill(curve, walk, std::vector<int>(walk.size(), 0));
}

// Lays several groups out along the day and cuts one that passes midnight in two. Groups with the
// times kDay - 10, 5 and 100, 200 give the points 5, 100, 200, kDay - 10 with the segments 0 1 1
// 0.
void FillStretches(TDimmerLightCurve& curve, const std::vector<TGroup>& groups) {
  std::optional<TPiece> head;
  std::optional<TPiece> tail;
  std::vector<TPiece> middle;
  for (std::size_t order = 0; order < groups.size(); ++order) {
    std::vector<TElementPoint> walk = Walk(groups[order]);
    const std::size_t midnight = Midnight(walk);
    if (midnight != 0 && !head) {
      head = TPiece{{walk.begin() + static_cast<std::ptrdiff_t>(midnight), walk.end()}, order};
      tail = TPiece{{walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(midnight)}, order};
    } else {
      middle.push_back({walk, order});
    }
  }
  std::stable_sort(middle.begin(), middle.end(), [](const TPiece& a, const TPiece& b) {
    return std::tuple(a.Points.front().Time, a.Points.back().Time, a.Order) <
           std::tuple(b.Points.front().Time, b.Points.back().Time, b.Order);
  });
  std::vector<TElementPoint> points;
  std::vector<int> segments;
  int segment = 0;
  auto add = [&](const TPiece& piece, int number) {
    points.insert(points.end(), piece.Points.begin(), piece.Points.end());
    segments.insert(segments.end(), piece.Points.size(), number);
  };
  if (head) add(*head, segment++);
  for (const TPiece& piece : middle) add(piece, segment++);
  // The tail gets the head's number, so first and last point agree and Gaps() finds no gap at
  // midnight.
  if (tail) add(*tail, 0);
  curve.StartPoint = kNoStartPoint;
  Fill(curve, points, segments);
}

}  // namespace

std::vector<TCurveElement> SplitIntoElements(const TDimmerLightCurve& curve) {
  // The editor takes a reference it could change, so it gets a copy; the points themselves are
  // read from curve.
  TDimmerLightCurve copy = curve;
  const TLightCurveEditor editor(copy);
  const int count = editor.CountPoints();
  std::vector<TCurveElement> elements;
  for (const TLightStretch& stretch : editor.Stretches()) {
    std::vector<TElementPoint> run;
    for (int k = 0; k < stretch.Count; ++k) {
      // The remainder leads a stretch over midnight back to point 0. With count 0 there are no
      // stretches, so it is not reached.
      const TDimmerLightPoint& point =
          curve.Points[static_cast<std::size_t>((stretch.First + k) % count)];
      run.push_back({point.Time, point.Level});
    }
    // Repeats the first point at the end, so that the line from the last point over midnight is
    // stored too.
    if (stretch.Closed) run.push_back(run.front());
    TCurveElement element;
    for (const TElementPoint& point : run) {
      if (static_cast<int>(element.size()) == kPointsPerElement) {
        // Copied before the element is moved away. The next element begins with this point, and
        // the equal time and level let Join() link the two. With room for 4 points, a stretch of 6
        // becomes elements of 4 and 3.
        const TElementPoint goesOnFrom = element.back();
        elements.push_back(std::move(element));
        element = {goesOnFrom};
      }
      element.push_back(point);
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

TDimmerLightCurve JoinElements(const std::vector<TCurveElement>& elements, int pointCount) {
  TDimmerLightCurve curve = MakeEmptyCurve(pointCount);
  std::vector<TGroup> groups = JoinIntoGroups(elements);
  // A single group needs StartPoint to say whether and where it is open, while several show their
  // gaps by number. Without groups the curve stays empty.
  if (groups.size() == 1) {
    FillOneStretch(curve, groups.front());
  } else if (!groups.empty()) {
    FillStretches(curve, groups);
  }
  return curve;
}

int CheckLightCurve(const TDimmerLightCurve& curve, int columns) {
  TDimmerLightCurve copy = curve;
  const TLightCurveEditor editor(copy);
  const int count = editor.CountPoints();
  if (count == 0) return kEmpty;
  for (const TLightStretch& stretch : editor.Stretches()) {
    // A closed stretch needs two different points to run between.
    if (stretch.Closed && stretch.Count < 2) return kNotStorable;
  }
  const bool overMidnight = editor.Gaps().count(0) == 0;
  // Points are ordered by time, so equal times at both ends mean one time for them all. Midnight()
  // looks for a drop in time and would not find the passage again.
  if (overMidnight &&
      curve.Points.front().Time == curve.Points[static_cast<std::size_t>(count - 1)].Time) {
    return kNotStorable;
  }
  // Counts by really splitting, so the repeated points at the joints and at a closing end are
  // included in what has to fit.
  return static_cast<int>(SplitIntoElements(curve).size()) <= columns ? kStorable : kNotStorable;
}

}  // namespace reefdesk::dimmers
