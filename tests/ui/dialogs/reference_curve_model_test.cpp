// The reference-curve editor's model: the hours of the points, the closing
// point that follows point 0, and the rules of dragging.
#include "reference_curve_model.h"

#include <gtest/gtest.h>

namespace reefdesk {
namespace {

TEST(ReferenceCurveModel, PointsSpreadOverTheDayAndCloseAt24Hours) {
  struct TCase {
    int points, step;
    QString last;
  };
  // The step is 24 divided by the number of points, rounded down. Five points give 4, so the last
  // stands at 16 and the closing point at 20, not at 24.
  for (const TCase& c : {TCase{24, 1, "23."}, TCase{12, 2, "22."}, TCase{5, 4, "16."}}) {
    const TReferenceCurveModel model(c.points, 15, 35, 25);
    EXPECT_EQ(model.HourStep(), c.step);
    EXPECT_EQ(model.EditLabel(0), "0.");
    EXPECT_EQ(model.EditLabel(c.points - 1), c.last);
    const std::vector<QPointF> series = model.SeriesPoints();
    ASSERT_EQ(series.size(), static_cast<std::size_t>(c.points + 1));
    EXPECT_EQ(series[1], QPointF(c.step, 25));
    EXPECT_EQ(series.back(), QPointF(c.points * c.step, 25));
  }
  // Without points there is no closing point either.
  EXPECT_TRUE(TReferenceCurveModel(0, 15, 35, 25).SeriesPoints().empty());
}

TEST(ReferenceCurveModel, PointZeroAndTheClosingPointMoveTogether) {
  TReferenceCurveModel model(12, 15, 35, 25);
  model.SetValue(0, 20);
  EXPECT_EQ(model.SeriesPoints().back().y(), 20);
  // With 12 points, index 12 is the closing point. It has no value of its own: the write goes to
  // point 0, and Values() still holds 12 entries.
  model.SetValue(12, 30);
  EXPECT_EQ(model.Value(0), 30);
  EXPECT_EQ(model.Values().size(), 12u);

  ASSERT_TRUE(model.BeginDrag(12));
  EXPECT_TRUE(model.DragTo(22.5));
  EXPECT_EQ(model.SeriesPoints().front().y(), 22.5);
  EXPECT_EQ(model.EndDrag(), 0) << "the closing point's edit is point 0's";
  EXPECT_EQ(model.DraggedPoint(), -1);
}

TEST(ReferenceCurveModel, AValueOutsideTheAxisIsRefused) {
  TReferenceCurveModel model(12, 15, 35, 25);
  ASSERT_TRUE(model.BeginDrag(3));
  // The limits belong to the axis, so 35 is accepted. A refused move leaves the last accepted
  // value and does not end the drag.
  EXPECT_TRUE(model.DragTo(35));
  EXPECT_FALSE(model.DragTo(35.1));
  EXPECT_FALSE(model.DragTo(14.9));
  EXPECT_EQ(model.Value(3), 35);
  EXPECT_EQ(model.EndDrag(), 3);
  EXPECT_FALSE(model.DragTo(20)) << "nothing dragged";
  // Valid indices run from 0 to 12, the closing point included.
  EXPECT_FALSE(model.BeginDrag(13));
  EXPECT_FALSE(model.BeginDrag(-1));
  EXPECT_EQ(model.EndDrag(), -1);
}

TEST(ReferenceCurveModel, ARowIsFreeBelowTheMark) {
  EXPECT_TRUE(IsFreeCurveRow(kReleasedCurvePoint));
  // The comparison is strict: -0x7FF1 is free, the mark -0x7FF0 itself is not.
  EXPECT_TRUE(IsFreeCurveRow(-0x7FF1));
  EXPECT_FALSE(IsFreeCurveRow(-0x7FF0));
  EXPECT_FALSE(IsFreeCurveRow(250));
}

}  // namespace
}  // namespace reefdesk
