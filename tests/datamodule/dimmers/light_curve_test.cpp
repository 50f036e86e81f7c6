// The cached light curves: editing them, whether they can be stored, and
// the elements they are stored as, read back into the same curve.
#include <gtest/gtest.h>

#include <random>

#include "light_curve_elements.h"

namespace reefdesk::dimmers {
namespace {

// The order here is time, level, segment, while a cached point begins with its segment; Curve does
// the reordering, so list points in this order in the tests.
struct TPoint {
  std::uint32_t time;
  std::uint8_t level;
  int segment;
};

// Starts from MakeEmptyCurve, so slots after the listed points keep the values it gave them. The
// list must not be longer than pointCount, because the loop writes by index. Points are stored as
// given, without sorting, so they have to be listed in time order.
TDimmerLightCurve Curve(int pointCount, int start, std::vector<TPoint> points) {
  TDimmerLightCurve curve = MakeEmptyCurve(pointCount);
  curve.StartPoint = start;
  for (std::size_t i = 0; i < points.size(); ++i) {
    curve.Points[i] = {points[i].segment, points[i].time, points[i].level};
  }
  return curve;
}

TEST(LightCurveEditor, InsertKeepsTimeOrderAndTheStart) {
  TDimmerLightCurve curve = MakeEmptyCurve(4);
  TLightCurveEditor editor(curve);
  EXPECT_EQ(editor.Insert(1000, 50, false), 0);
  EXPECT_EQ(curve.StartPoint, 0) << "a new curve is an open line";
  // 500 sorts before 1000 and takes index 0. The line still starts at the 1000 point, which has
  // moved to index 1, so StartPoint has to move with it.
  EXPECT_EQ(editor.Insert(500, 20, false), 0);
  EXPECT_EQ(curve.StartPoint, 1) << "the start stays with its point";
  EXPECT_EQ(editor.Insert(1000, 70, false), 2) << "after the point at that time";
  EXPECT_EQ(curve.Points[1].Level, 50);
  // Three points are stored by now: 500, then 1000 at level 50 and 1000 at level 70. The new one
  // goes between 500 and level 50 and gets segment 1, while the others stay in segment 0.
  EXPECT_EQ(editor.Insert(1000, 90, true), 1) << "a new segment goes before the first there";
  EXPECT_EQ(curve.Points[1].Segment, 1);
  EXPECT_EQ(editor.CountPoints(), 4);
  EXPECT_EQ(editor.Insert(3000, 10, false), -2) << "full";
  EXPECT_EQ(editor.CountSegments(), 2);
  EXPECT_EQ(editor.CountSegmentPoints(0), 3);
  // The points form a ring: before the first comes the last of the four.
  EXPECT_EQ(editor.PreviousPoint(0), 3);
  // The step back goes by position and ignores segments: point 2 is in segment 0, point 1 in
  // segment 1.
  EXPECT_EQ(editor.PreviousPoint(2), 1);
}

TEST(LightCurveEditor, OnOffLevelsAreZeroOrOne) {
  TDimmerLightCurve curve = MakeEmptyCurve(3);
  // The second argument makes this an on/off curve, where Insert turns a level of 100 into 1 and
  // leaves 0 as it is.
  TLightCurveEditor editor(curve, true);
  editor.Insert(100, 100, false);
  editor.Insert(200, 0, false);
  EXPECT_EQ(curve.Points[0].Level, 1);
  EXPECT_EQ(curve.Points[1].Level, 0);
}

TEST(LightCurveEditor, DeletingKeepsTheStartOnItsPoint) {
  // An open line from point 2 (02:00) round to point 1.
  TDimmerLightCurve curve = Curve(
      7, 2, {{100, 10, 0}, {200, 20, 0}, {300, 30, 0}, {400, 40, 0}, {500, 50, 0}, {600, 60, 0}});
  TLightCurveEditor editor(curve);
  // Removing a point before the start shifts the start down, from 2 to 1, so that it still names
  // the point at 300.
  EXPECT_TRUE(editor.Delete(0, 1));
  EXPECT_EQ(curve.StartPoint, 1);
  EXPECT_EQ(curve.Points[1].Time, 300u);
  EXPECT_TRUE(editor.Delete(1, 1)) << "the start point itself";
  EXPECT_EQ(curve.StartPoint, 1) << "the next point starts the line";
  EXPECT_EQ(curve.Points[1].Time, 400u);
  EXPECT_TRUE(editor.Delete(2, 1)) << "after the start";
  EXPECT_EQ(curve.StartPoint, 1);
  // The points are now 200, 400 and 600 with the start at 1. A further start at 2 would give two
  // stretches, and the last argument allows one element.
  EXPECT_FALSE(editor.SetSegmentStart(2, true, 1)) << "a second stretch needs a second element";
  // With one element the start moves in two steps: unmarking it closes the line, and only then can
  // another point be marked.
  EXPECT_TRUE(editor.SetSegmentStart(1, false, 1));
  EXPECT_TRUE(editor.SetSegmentStart(2, true, 1));
  // Point 2 is both the start and the last point, so no next point can take over at the same index
  // and the start wraps to 0.
  EXPECT_TRUE(editor.Delete(2, 1));
  EXPECT_EQ(curve.StartPoint, 0) << "past the last point: the first";
  EXPECT_EQ(editor.CountPoints(), 2);
  // The curve has seven slots, 0 to 6, so 7 is out of range. Slot 4 is in range but holds no
  // point.
  EXPECT_FALSE(editor.Delete(7, 1));
  EXPECT_TRUE(editor.Delete(4, 1)) << "a free point, one point";
  EXPECT_FALSE(editor.Delete(4, 2));
}

TEST(LightCurveEditor, DeletingRunsWithinTheSegmentAndWraps) {
  TDimmerLightCurve curve =
      Curve(6, kNoStartPoint, {{100, 10, 0}, {200, 20, 1}, {300, 30, 1}, {400, 40, 0}});
  TLightCurveEditor editor(curve);
  // Three points are asked for but segment 0 has only two, at 400 and 100. The run ends there and
  // leaves segment 1 alone.
  EXPECT_TRUE(editor.Delete(3, 3)) << "point 3, then point 0 over midnight, then stops";
  EXPECT_EQ(editor.CountPoints(), 2);
  // Segment 0 is gone; one stretch is left, which keeps its number.
  EXPECT_EQ(curve.Points[0].Segment, 1);
  EXPECT_EQ(curve.Points[0].Time, 200u);
  EXPECT_EQ(curve.StartPoint, -1) << "kept as designed: read as an open line";
  // The remaining line starts at point 0, so 300 is not joined to 200 over midnight.
  EXPECT_EQ(editor.Gaps(), (std::set<int>{0}));
}

TEST(LightCurveEditor, SegmentStarts) {
  // A new curve starts at its first point; unmarking that start closes it
  // over midnight.
  TDimmerLightCurve curve = Curve(20, 0, {{100, 10, 0}, {200, 20, 0}, {300, 30, 0}});
  TLightCurveEditor editor(curve);
  EXPECT_TRUE(editor.SetSegmentStart(0, false, 1));
  // Without a start the line has no gap: 300 runs on over midnight to 100.
  EXPECT_EQ(curve.StartPoint, kNoStartPoint);
  EXPECT_TRUE(editor.SetSegmentStart(2, true, 1));
  EXPECT_EQ(curve.StartPoint, 2);
  EXPECT_EQ(editor.Gaps(), (std::set<int>{2}));
  // A second start makes two stretches: 200-300 and 300 round to 100.
  EXPECT_TRUE(editor.SetSegmentStart(1, true, 2));
  EXPECT_EQ(editor.Gaps(), (std::set<int>{1, 2}));
  // StartPoint can name one start only. With two stretches the segment numbers carry the division,
  // and StartPoint is cleared.
  EXPECT_EQ(curve.StartPoint, kNoStartPoint);
  // Points 0 and 2 lie apart in the array but belong to the same stretch over midnight, so they
  // share a number.
  EXPECT_EQ(curve.Points[0].Segment, curve.Points[2].Segment);
  EXPECT_NE(curve.Points[1].Segment, curve.Points[0].Segment);
  EXPECT_FALSE(editor.SetSegmentStart(0, true, 2)) << "three stretches need three elements";
  // A refused change leaves the curve as it was.
  EXPECT_EQ(editor.Gaps(), (std::set<int>{1, 2}));
  EXPECT_TRUE(editor.SetSegmentStart(1, false, 2));
  // One gap is left, at point 2, so the curve goes back to a single segment with a StartPoint.
  EXPECT_EQ(curve.StartPoint, 2);
  // The curve has 20 slots but only points 0 to 2 are in use.
  EXPECT_FALSE(editor.SetSegmentStart(3, true, 2)) << "not a point";
}

// The results are 1 when the curve fits the given number of elements, 0 when it is empty and -2
// when it does not fit or has no usable line. An element holds 20 points. A longer line repeats
// the last point of one element as the first of the next, so two elements hold 20 + 19 = 39
// different points; closing the line costs one more.
TEST(LightCurveCheck, WhatFitsTheElements) {
  struct Case {
    const char* name;
    TDimmerLightCurve curve;
    int columns;
    int result;
  };
  std::vector<TPoint> twenty;
  for (std::uint32_t i = 0; i < 20; ++i) twenty.push_back({i * 100, 50, 0});
  std::vector<TPoint> thirtyNine = twenty;
  // Continues the same line at 2000 to 3800, so the times stay in ascending order.
  for (std::uint32_t i = 20; i < 39; ++i) thirtyNine.push_back({i * 100, 50, 0});
  const Case cases[] = {
      {"empty", MakeEmptyCurve(20), 1, 0},
      {"20 points, open", Curve(40, 0, twenty), 1, 1},
      {"20 points, closed: 21 with the first again", Curve(40, kNoStartPoint, twenty), 1, -2},
      {"20 points, closed, two elements", Curve(40, kNoStartPoint, twenty), 2, 1},
      {"39 points, open: 20 + 19 after the repeated one", Curve(40, 0, thirtyNine), 2, 1},
      {"39 points, closed: three elements", Curve(40, kNoStartPoint, thirtyNine), 2, -2},
      {"one point, open", Curve(20, 0, {{100, 50, 0}}), 1, 1},
      {"one point, closed", Curve(20, kNoStartPoint, {{100, 50, 0}}), 1, -2},
      {"closed at one time", Curve(20, kNoStartPoint, {{100, 50, 0}, {100, 60, 0}}), 1, -2},
      {"two stretches", Curve(20, kNoStartPoint, {{100, 50, 0}, {200, 60, 1}}), 1, -2},
      {"two stretches, two elements", Curve(20, kNoStartPoint, {{100, 50, 0}, {200, 60, 1}}), 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckLightCurve(c.curve, c.columns), c.result) << c.name;
}

// Elements hold only times and levels, no segment numbers or start. The order of the pairs has to
// carry both: a time lower than the one before it means that the line has passed midnight.
TEST(LightCurveElements, StoredForms) {
  // Closed: the first point again at the end.
  EXPECT_EQ(SplitIntoElements(Curve(20, kNoStartPoint, {{100, 10, 0}, {200, 20, 0}})),
            (std::vector<TCurveElement>{{{100, 10}, {200, 20}, {100, 10}}}));
  // Open from point 1 round midnight.
  EXPECT_EQ(SplitIntoElements(Curve(20, 1, {{100, 10, 0}, {200, 20, 0}, {300, 30, 0}})),
            (std::vector<TCurveElement>{{{200, 20}, {300, 30}, {100, 10}}}));
  // Stretches one after the other, the one over midnight last.
  EXPECT_EQ(SplitIntoElements(
                Curve(20, kNoStartPoint, {{100, 10, 0}, {200, 20, 1}, {300, 30, 1}, {400, 40, 0}})),
            (std::vector<TCurveElement>{{{200, 20}, {300, 30}}, {{400, 40}, {100, 10}}}));
}

TEST(LightCurveElements, OverlappingElementsJoin) {
  // 07:00 0 % to 12:00 100 %, and 11:00 50 % to 15:00 50 % to 16:00 0 %: the
  // later element's 11:00 point takes the earlier one's level, 80 %.
  const TDimmerLightCurve joined =
      JoinElements({{{12600, 0}, {21600, 100}}, {{19800, 50}, {27000, 50}, {28800, 0}}}, 40);
  // 19800 lies 7200 of 9000 units along the rise from 12600 to 21600, hence 80 %. The first
  // element's own point at 21600 keeps its 100 %.
  EXPECT_EQ(joined,
            Curve(40, 0,
                  {{12600, 0, 0}, {19800, 80, 0}, {21600, 100, 0}, {27000, 50, 0}, {28800, 0, 0}}));
  // An element that starts before another and runs into it.
  const TDimmerLightCurve before =
      JoinElements({{{20000, 40}, {30000, 40}}, {{10000, 0}, {25000, 90}}}, 40);
  // Precedence follows the order of the list, not the time: 25000 lies inside the first element,
  // so it takes that element's 40 and its own 90 is lost.
  EXPECT_EQ(before, Curve(40, 0, {{10000, 0, 0}, {20000, 40, 0}, {25000, 40, 0}, {30000, 40, 0}}));
  // Touching at one time with another level: two stretches.
  const TDimmerLightCurve touching =
      JoinElements({{{100, 10}, {200, 20}}, {{200, 30}, {300, 40}}}, 40);
  // Both points at 200 are kept, the first ending segment 0 and the second starting segment 1.
  EXPECT_EQ(touching,
            Curve(40, kNoStartPoint, {{100, 10, 0}, {200, 20, 0}, {200, 30, 1}, {300, 40, 1}}));
  // Past midnight: the points from midnight on come first; the line starts at
  // the first point before midnight.
  const TDimmerLightCurve overMidnight =
      JoinElements({{{37800, 0}, {41400, 30}, {1800, 30}, {5400, 0}}}, 20);
  EXPECT_EQ(overMidnight,
            Curve(20, 2, {{1800, 30, 0}, {5400, 0, 0}, {37800, 0, 0}, {41400, 30, 0}}));
  // A line that ends where it began closes over midnight.
  EXPECT_EQ(JoinElements({{{100, 10}, {200, 20}, {100, 10}}}, 20),
            Curve(20, kNoStartPoint, {{100, 10, 0}, {200, 20, 0}}));
  // Garbage does not run away: a line round the day several times.
  const TDimmerLightCurve garbage = JoinElements({{{300, 1}, {200, 2}, {100, 3}, {50, 4}}}, 20);
  // Only the number of points is bounded here; the shape of the joined line is left open. The
  // editor takes a curve it may change, hence the cast for a call that counts.
  EXPECT_LE(TLightCurveEditor(const_cast<TDimmerLightCurve&>(garbage)).CountPoints(), 4);
}

// Random valid curves: one stretch closed or open anywhere, or several
// stretches, up to what the elements hold.
TDimmerLightCurve RandomCurve(std::mt19937& random, int columns) {
  // This is an upper bound on points only. Repeated points at element borders or on closing can
  // still make such a curve too long, so the caller has to check it.
  const int capacity = columns * kPointsPerElement;
  const int count = std::uniform_int_distribution<int>(1, capacity)(random);
  // The set gives distinct times in ascending order, the order the points must have. It also means
  // that no two points of a random curve share a time.
  std::set<std::uint32_t> times;
  while (static_cast<int>(times.size()) < count) {
    times.insert(std::uniform_int_distribution<std::uint32_t>(0, kDayUnits - 1)(random));
  }
  TDimmerLightCurve curve = MakeEmptyCurve(capacity);
  int i = 0;
  for (std::uint32_t time : times) {
    curve.Points[static_cast<std::size_t>(i++)] = {
        0, time, static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 100)(random))};
  }
  // 0 stands for a closed line. The count caps the number of stretches because each needs a start
  // point of its own.
  const int stretches = std::uniform_int_distribution<int>(0, std::min(count, 6))(random);
  if (stretches == 0) {
    curve.StartPoint = kNoStartPoint;
    return curve;
  }
  std::set<int> gaps;
  while (static_cast<int>(gaps.size()) < stretches) {
    gaps.insert(std::uniform_int_distribution<int>(0, count - 1)(random));
  }
  if (gaps.size() == 1) {
    curve.StartPoint = *gaps.begin();
    return curve;
  }
  curve.StartPoint = kNoStartPoint;
  int segment = 0;
  // Numbers the stretches in order of time. With five points and gaps at 1 and 3 this gives 0, 1,
  // 1, 2, 2.
  for (int p = 0; p < count; ++p) {
    if (p > 0 && gaps.count(p) != 0) ++segment;
    curve.Points[static_cast<std::size_t>(p)].Segment = segment;
  }
  // When point 0 is no start, the last stretch runs over midnight into it, so both ends need the
  // same number: 0, 1, 1, 2, 2 becomes 0, 1, 1, 0, 0.
  if (gaps.count(0) == 0) {
    for (int p = *gaps.rbegin(); p < count; ++p)
      curve.Points[static_cast<std::size_t>(p)].Segment = 0;
  }
  return curve;
}

TEST(LightCurveElements, RandomCurvesStoredAndReadBackAreTheSame) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(20261217);
  int stored = 0;
  int full = 0;
  int overMidnight = 0;
  int several = 0;
  for (int round = 0; round < 4000; ++round) {
    const int columns = std::uniform_int_distribution<int>(1, 4)(random);
    const TDimmerLightCurve curve = RandomCurve(random, columns);
    // Curves that do not fit are skipped, for example 20 closed points with one element, which
    // need 21 places.
    if (CheckLightCurve(curve, columns) != 1) continue;
    ++stored;
    const std::vector<TCurveElement> elements = SplitIntoElements(curve);
    // Holds the check and the split together: what CheckLightCurve accepts must really come out
    // within the elements and their size.
    ASSERT_LE(static_cast<int>(elements.size()), columns);
    for (const TCurveElement& element : elements) {
      ASSERT_LE(static_cast<int>(element.size()), kPointsPerElement);
    }
    full += static_cast<int>(elements.size()) == columns && elements.back().size() > 15;
    // Point 0 not being a start means that the line reaches it from the evening before, whether
    // closed or open.
    overMidnight += TLightCurveEditor(const_cast<TDimmerLightCurve&>(curve)).Gaps().count(0) == 0;
    several += TLightCurveEditor(const_cast<TDimmerLightCurve&>(curve)).Gaps().size() > 1;
    // The slot count must be the one RandomCurve used, or the two curves would differ in size.
    ASSERT_EQ(JoinElements(elements, columns * kPointsPerElement), curve) << "round " << round;
  }
  // These floors keep the test from passing on skipped rounds or on simple curves alone.
  EXPECT_GT(stored, 1000);
  EXPECT_GT(full, 50);
  EXPECT_GT(overMidnight, 200);
  EXPECT_GT(several, 200);
}

}  // namespace
}  // namespace reefdesk::dimmers
